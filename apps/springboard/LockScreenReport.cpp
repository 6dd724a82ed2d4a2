#include "apps/springboard/LockScreenReport.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/NCNotificationViewController.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/springboard/WGWidgetPlatterView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace lumin::apps {
namespace {

LockScreenReport::Colour backgroundOf(const Ref<UIView>& view) {
    Ref<UIColor> colour = view->backgroundColor();
    return colour ? colour->components().rgba() : std::nullopt;
}

LockScreenReport::Notification notificationOf(const Ref<NCNotificationListCell>& cell) {
    auto controller = objc::cast<NCNotificationViewController>(cell->contentViewController());
    Ref<NCNotificationRequest> request = controller->notificationRequest();
    auto platter = objc::cast<NCNotificationShortLookView>(controller->viewForPreview());
    LockScreenReport::Notification notification{
        .app = request->sectionIdentifier()->utf8(),
        .title = request->title()->utf8(),
        .material = backgroundOf(platter->backgroundMaterialView()),
        .buttons = {},
    };
    auto stack = objc::cast<UIStackView>(cell->actionButtonsView()->buttonsStackView());
    const Ref<NSArray> buttons = stack->arrangedSubviews(); // outlives the loop over its list
    for (const Ref<NSObject>& item : buttons->objects()) {
        if (auto button = objc::cast<NCNotificationListCellActionButton>(item)) {
            notification.buttons.push_back(backgroundOf(button->backgroundView()));
        }
    }
    return notification;
}

LockScreenReport::Widget widgetOf(const Ref<WGWidgetPlatterView>& platter) {
    return LockScreenReport::Widget{
        .name = platter->title()->utf8(),
        .background =
            backgroundOf(objc::cast<UIView>(valueForKey(platter.get(), "_backgroundView"))),
        .headerBackground =
            backgroundOf(objc::cast<UIView>(valueForKey(platter.get(), "_headerBackgroundView"))),
    };
}

// ---- JSON ----------------------------------------------------------------

void appendString(std::string& out, const std::string& text) {
    // The library's escaping; invalid UTF-8 is replaced rather than refused.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendComponent(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void appendColour(std::string& out, const LockScreenReport::Colour& colour) {
    if (!colour) {
        out += "null";
        return;
    }
    out += "{\"red\": ";
    appendComponent(out, colour->red);
    out += ", \"green\": ";
    appendComponent(out, colour->green);
    out += ", \"blue\": ";
    appendComponent(out, colour->blue);
    out += ", \"alpha\": ";
    // The opacity the colour is drawn with: the compositor takes alpha in
    // 0..1, so a tint strength of 1e308 (an infinite alpha) is fully opaque
    // rather than a number JSON cannot carry.
    appendComponent(out, std::isnan(colour->alpha) ? 0.0 : std::clamp(colour->alpha, 0.0, 1.0));
    out += '}';
}

// "[\n    item,\n    item\n  ]", or "[]" when empty.
template <class Item, class AppendItem>
void appendList(std::string& out, const std::vector<Item>& items, AppendItem appendItem) {
    if (items.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += "    ";
        appendItem(items[i]);
        out += i + 1 < items.size() ? ",\n" : "\n";
    }
    out += "  ]";
}

} // namespace

std::string LockScreenReport::toJson() const {
    std::string out = "{\n  \"style\": ";
    out += style == UIUserInterfaceStyleDark ? "\"dark\"" : "\"light\"";
    out += ",\n  \"notifications\": ";
    appendList(out, notifications, [&](const Notification& notification) {
        out += "{\"app\": ";
        appendString(out, notification.app);
        out += ", \"title\": ";
        appendString(out, notification.title);
        out += ", \"material\": ";
        appendColour(out, notification.material);
        out += ", \"buttons\": [";
        for (std::size_t i = 0; i < notification.buttons.size(); ++i) {
            out += i ? ", " : "";
            appendColour(out, notification.buttons[i]);
        }
        out += "]}";
    });
    out += ",\n  \"widgets\": ";
    appendList(out, widgets, [&](const Widget& widget) {
        out += "{\"name\": ";
        appendString(out, widget.name);
        out += ", \"background\": ";
        appendColour(out, widget.background);
        out += ", \"headerBackground\": ";
        appendColour(out, widget.headerBackground);
        out += '}';
    });
    out += ",\n  \"media\": ";
    if (media) {
        out += "{\"material\": ";
        appendColour(out, media->material);
        out += '}';
    } else {
        out += "null";
    }
    out += "\n}\n";
    return out;
}

LockScreenReport reportLockScreen(const springboard::LockScreen& screen) {
    LockScreenReport report;
    report.style =
        screen.coverSheet()->traitCollection()->userInterfaceStyle() == UIUserInterfaceStyleDark
            ? UIUserInterfaceStyleDark
            : UIUserInterfaceStyleLight;
    for (const Ref<NCNotificationListCell>& cell : screen.notificationCells()) {
        report.notifications.push_back(notificationOf(cell));
    }
    for (const Ref<WGWidgetPlatterView>& platter : screen.widgetPlatters()) {
        report.widgets.push_back(widgetOf(platter));
    }
    if (Ref<CSAdjunctItemView> item = screen.mediaItem()) {
        report.media = LockScreenReport::Media{
            .material = backgroundOf(item->platterView()->backgroundMaterialView())};
    }
    return report;
}

} // namespace lumin::apps
