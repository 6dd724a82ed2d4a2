#include "apps/springboard/LockScreenReport.h"

#include "apps/common/ReportJson.h"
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

} // namespace

std::string LockScreenReport::toJson() const {
    std::string out = "{\n  \"style\": ";
    out += style == UIUserInterfaceStyleDark ? "\"dark\"" : "\"light\"";
    out += ",\n  \"notifications\": ";
    appendJsonList(out, notifications, [&](const Notification& notification) {
        out += "{\"app\": ";
        appendJsonString(out, notification.app);
        out += ", \"title\": ";
        appendJsonString(out, notification.title);
        out += ", \"material\": ";
        appendJsonColour(out, notification.material);
        out += ", \"buttons\": [";
        for (std::size_t i = 0; i < notification.buttons.size(); ++i) {
            out += i ? ", " : "";
            appendJsonColour(out, notification.buttons[i]);
        }
        out += "]}";
    });
    out += ",\n  \"widgets\": ";
    appendJsonList(out, widgets, [&](const Widget& widget) {
        out += "{\"name\": ";
        appendJsonString(out, widget.name);
        out += ", \"background\": ";
        appendJsonColour(out, widget.background);
        out += ", \"headerBackground\": ";
        appendJsonColour(out, widget.headerBackground);
        out += '}';
    });
    out += ",\n  \"media\": ";
    if (media) {
        out += "{\"material\": ";
        appendJsonColour(out, media->material);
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
