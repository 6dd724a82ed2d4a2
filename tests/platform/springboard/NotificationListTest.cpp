#include "SpringBoardTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationListView.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/NCNotificationViewController.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::springboard::LockScreen;
using lumin::springboard_test::objectsOf;
using lumin::springboard_test::settle;
using lumin::springboard_test::solidIcon;
using objc::sel;
using objc::send;

namespace {

// Notifications on a 375-point-wide lock screen; its rows are 359 wide.
class NotificationTree : public testing::Test {
protected:
    LockScreen screen{CGRectMake(0, 0, 375, 812)};

    Ref<NCNotificationListCell> add(std::string title, std::vector<std::string> actions = {}) {
        return screen.addNotification({.appIdentifier = "com.apple.MobileSMS",
                                       .icon = solidIcon(0, 200, 0),
                                       .title = std::move(title),
                                       .message = "message",
                                       .actionTitles = std::move(actions)});
    }

    // The titles of the list's rows, top to bottom.
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (const auto& platter : screen.notificationPlatters()) {
            titles.push_back(platter->primaryText()->utf8());
        }
        return titles;
    }
};

// The platter of a cell, reached with the messages and signatures SpringBoard
// code and its extensions use.
Ref<UIView> platterOf(const Ref<NCNotificationListCell>& cell) {
    Ref<NSObject> controller = send<Ref<NSObject>()>(cell.get(), sel<"contentViewController">());
    return send<Ref<UIView>()>(controller.get(), sel<"viewForPreview">());
}

TEST_F(NotificationTree, ACellShowsItsControllersPlatterFilledFromTheNotification) {
    const Ref<UIImage> icon = solidIcon(255, 0, 0);
    const Ref<NCNotificationListCell> cell =
        screen.addNotification({.appIdentifier = "com.apple.MobileSMS",
                                .icon = icon,
                                .title = "Mum",
                                .message = "Call me",
                                .actionTitles = {"Reply"}});

    Ref<NSObject> controller = send<Ref<NSObject>()>(cell.get(), sel<"contentViewController">());
    ASSERT_TRUE(objc::cast<NCNotificationViewController>(controller));
    auto platter = objc::cast<NCNotificationShortLookView>(platterOf(cell));
    ASSERT_TRUE(platter);

    Ref<NSArray> icons = send<Ref<NSArray>()>(platter.get(), sel<"icons">());
    ASSERT_EQ(icons->count(), 1u);
    EXPECT_EQ(icons->firstObject(), icon);
    EXPECT_EQ(platter->title()->utf8(), "MobileSMS");
    EXPECT_EQ(platter->primaryText()->utf8(), "Mum");
    EXPECT_EQ(platter->secondaryText()->utf8(), "Call me");

    // The platter sits in the cell's tree.
    Ref<UIView> up = platter->superview();
    while (up && up != cell) {
        up = up->superview();
    }
    EXPECT_EQ(up, cell);
}

TEST_F(NotificationTree, ANotificationWithoutIconGivesItsPlatterAnEmptyIconList) {
    const auto cell = screen.addNotification({.appIdentifier = "com.example.NoIcon"});
    Ref<NSArray> icons = send<Ref<NSArray>()>(platterOf(cell).get(), sel<"icons">());
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->count(), 0u);
}

TEST_F(NotificationTree, TheActionButtonViewsThirdAncestorIsItsCell) {
    const auto cell = add("one", {"Reply"});
    const Ref<UIView> actions = cell->actionButtonsView();
    ASSERT_TRUE(objc::cast<NCNotificationListCellActionButtonsView>(actions));
    const Ref<UIView> first = actions->superview();
    const Ref<UIView> second = first->superview();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, cell);
    EXPECT_NE(second, cell);
    EXPECT_EQ(second->superview(), cell);
}

struct ButtonsCase {
    std::string name;
    std::vector<std::string> actions;
};

TEST_F(NotificationTree, TheButtonsAreTheArrangedSubviewsOfAStackEachWithABackgroundView) {
    const ButtonsCase cases[] = {
        {"no actions", {}},
        {"one action", {"Clear"}},
        {"three actions", {"Reply", "Mark as Read", "Clear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = add(c.name, c.actions);
        const Ref<UIView> stackView =
            send<Ref<UIView>()>(cell->actionButtonsView().get(), sel<"buttonsStackView">());
        ASSERT_TRUE(objc::cast<UIStackView>(stackView));
        const Ref<NSArray> arranged =
            send<Ref<NSArray>()>(stackView.get(), sel<"arrangedSubviews">());
        const auto buttons = objectsOf<NCNotificationListCellActionButton>(arranged);
        ASSERT_EQ(arranged->count(), c.actions.size());
        ASSERT_EQ(buttons.size(), c.actions.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->title()->utf8(), c.actions[i]);
            const Ref<UIView> background =
                send<Ref<UIView>()>(buttons[i].get(), sel<"backgroundView">());
            ASSERT_TRUE(objc::cast<MTMaterialView>(background));
            EXPECT_EQ(background->superview(), buttons[i]);
        }
    }
}

TEST_F(NotificationTree, RowsAreStackedNewestFirstByTheLayoutPass) {
    const auto older = add("older");
    const auto newer = add("newer");
    settle();
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(newer->frame(), CGRectMake(8, 0, 359, 90));
    EXPECT_EQ(older->frame(), CGRectMake(8, 98, 359, 90));
    for (const auto& cell : {older, newer}) {
        SCOPED_TRACE(
            objc::cast<NCNotificationShortLookView>(platterOf(cell))->primaryText()->utf8());
        const Ref<UIView> platter = platterOf(cell);
        EXPECT_EQ(platter->frame(), CGRectMake(0, 0, 359, 90));
        // The container the platter sits in covers the row.
        EXPECT_EQ(platter->superview()->frame(), CGRectMake(0, 0, 359, 90));
        // Folded away: the buttons' clipping view has no width.
        EXPECT_EQ(cell->actionButtonsView()->superview()->frame(), CGRectMake(359, 0, 0, 90));
    }
}

TEST_F(NotificationTree, RevealingTheActionsMovesThePlatterAsideAndShowsTheButtons) {
    const auto cell = add("one", {"Reply", "Clear"});
    settle();
    cell->setActionsRevealed(true);
    settle();
    const auto buttonsView = cell->actionButtonsView();
    // Two buttons of 75 points with 8 between them.
    EXPECT_EQ(buttonsView->superview()->frame(), CGRectMake(359 - 158, 0, 158, 90));
    EXPECT_EQ(buttonsView->frame(), CGRectMake(0, 0, 158, 90));
    EXPECT_EQ(platterOf(cell)->superview()->frame(), CGRectMake(-166, 0, 359, 90));
    const auto buttons = objectsOf<NCNotificationListCellActionButton>(
        objc::cast<UIStackView>(buttonsView->buttonsStackView())->arrangedSubviews());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->frame(), CGRectMake(0, 0, 75, 90));
    EXPECT_EQ(buttons[1]->frame(), CGRectMake(83, 0, 75, 90));
    EXPECT_EQ(buttons[1]->backgroundView()->frame(), CGRectMake(0, 0, 75, 90));
}

// Where a view lies on the screen: its bounds in the window's coordinates.
CGRect onScreen(const Ref<UIView>& view) {
    CGRect rect = view->bounds();
    for (Ref<UIView> at = view; at && at->superview(); at = at->superview()) {
        rect.origin.x += at->frame().origin.x;
        rect.origin.y += at->frame().origin.y;
    }
    return rect;
}

TEST(SwipedRow, ShowsAtMostThreeButtonsWithinTheScreensMargins) {
    const std::vector<std::string> eight = {"Reply", "Mark as Read", "Archive", "Flag",
                                            "Move",  "Mute",         "Trash",   "More"};
    const struct {
        std::string name;
        CGFloat screenWidth;
        std::size_t actions;
        CGFloat buttonWidth; // each
    } cases[] = {
        {"none", 375, 0, 0},
        {"one", 375, 1, 75},
        {"three", 375, 3, 75},
        {"eight", 375, 8, 75},
        {"eight on the narrowest screen", 320, 8, 75},
        {"eight on a screen narrower than three buttons", 200, 8, (184 - 16) / 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockScreen screen{CGRectMake(0, 0, c.screenWidth, 812)};
        const std::vector<std::string> actions(eight.begin(),
                                               eight.begin() + static_cast<long>(c.actions));
        const auto cell = screen.addNotification(
            {.appIdentifier = "com.apple.mobilemail", .title = "Build", .actionTitles = actions});
        cell->setActionsRevealed(true);
        settle();
        const auto buttonsView = cell->actionButtonsView();
        // Every title is kept; the first three have buttons, in their order.
        EXPECT_EQ(buttonsView->actionTitles()->count(), c.actions);
        const auto buttons = objectsOf<NCNotificationListCellActionButton>(
            objc::cast<UIStackView>(buttonsView->buttonsStackView())->arrangedSubviews());
        ASSERT_EQ(buttons.size(), std::min<std::size_t>(c.actions, 3));
        CGFloat buttonsLeft = c.screenWidth - 8;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->titleLabel()->text()->utf8(), actions[i]);
            const CGRect frame = onScreen(buttons[i]);
            EXPECT_GE(frame.origin.x, 8);
            EXPECT_LE(CGRectGetMaxX(frame), c.screenWidth - 8);
            EXPECT_NEAR(frame.size.width, c.buttonWidth, 0.01);
            buttonsLeft = std::min(buttonsLeft, frame.origin.x);
        }
        // The buttons end at the trailing margin and show whole: the clip
        // around them is as wide as they are, and within the screen.
        const CGRect clip = onScreen(buttonsView->superview());
        EXPECT_GE(clip.origin.x, 8);
        EXPECT_EQ(CGRectGetMaxX(clip), c.screenWidth - 8);
        EXPECT_EQ(clip.size.width, buttonsView->frame().size.width);
        // The platter slides left by the buttons' width and the gap before them.
        const CGFloat shift = buttons.empty() ? 0 : clip.size.width + 8;
        EXPECT_EQ(onScreen(platterOf(cell)).origin.x, 8 - shift);
        if (!buttons.empty()) {
            EXPECT_EQ(CGRectGetMaxX(onScreen(platterOf(cell))) + 8, buttonsLeft);
        }
    }
}

// Class names of the views laid out, in order, by hooks on two classes.
std::vector<std::string> layoutOrder;
void (*originalPlatterLayout)(id, SEL) = nullptr;
void (*originalButtonsLayout)(id, SEL) = nullptr;

void recordPlatterLayout(id self, SEL selector) {
    originalPlatterLayout(self, selector);
    layoutOrder.push_back("platter");
}

void recordButtonsLayout(id self, SEL selector) {
    originalButtonsLayout(self, selector);
    layoutOrder.push_back("buttons");
}

TEST_F(NotificationTree, APassThatHasBothToDoLaysThePlatterOutBeforeItsButtons) {
    MSHookMessageEx(objc_getClass("NCNotificationShortLookView"), sel<"layoutSubviews">(),
                    &recordPlatterLayout, &originalPlatterLayout);
    MSHookMessageEx(objc_getClass("NCNotificationListCellActionButtonsView"),
                    sel<"layoutSubviews">(), &recordButtonsLayout, &originalButtonsLayout);
    const auto cell = add("one", {"Clear"});
    settle();
    EXPECT_EQ(layoutOrder, (std::vector<std::string>{"platter", "buttons"}));

    // Whatever order they asked in.
    layoutOrder.clear();
    cell->actionButtonsView()->setNeedsLayout();
    platterOf(cell)->setNeedsLayout();
    settle();
    EXPECT_EQ(layoutOrder, (std::vector<std::string>{"platter", "buttons"}));
}

struct RecycleCase {
    std::string name;
    // Sends the recycling message to the list; `middle` is the second row.
    std::function<void(NCNotificationListView*, UIView* middle)> recycle;
    std::vector<std::string> remaining;
};

TEST_F(NotificationTree, EachRecyclingMethodRemovesAndDropsCells) {
    const RecycleCase cases[] = {
        {"recycleVisibleViews",
         [](NCNotificationListView* list, UIView*) {
             send<void()>(list, sel<"recycleVisibleViews">());
         },
         {}},
        {"_recycleViewIfNecessary:",
         [](NCNotificationListView* list, UIView* middle) {
             send<void(UIView*)>(list, sel<"_recycleViewIfNecessary:">(), middle);
         },
         {"c", "a"}},
        {"_recycleViewIfNecessary:withDataSource:",
         [](NCNotificationListView* list, UIView* middle) {
             const Ref<NSObject> dataSource = objc::make<NSObject>();
             send<void(UIView*, NSObject*)>(list, sel<"_recycleViewIfNecessary:withDataSource:">(),
                                            middle, dataSource.get());
         },
         {"c", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockScreen fresh{CGRectMake(0, 0, 375, 812)};
        std::vector<WeakRef<NCNotificationListCell>> cells;
        for (const char* title : {"a", "b", "c"}) {
            cells.emplace_back(fresh.addNotification({.appIdentifier = "x", .title = title}));
        }
        settle();
        const Ref<NCNotificationListCell> middle = cells[1].lock();
        c.recycle(fresh.notificationList().get(), middle.get());
        std::vector<std::string> remaining;
        for (const auto& platter : fresh.notificationPlatters()) {
            remaining.push_back(platter->primaryText()->utf8());
        }
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_FALSE(middle->superview());
    }
}

TEST_F(NotificationTree, ARecycledCellIsDropped) {
    WeakRef<NCNotificationListCell> recycled = add("gone");
    add("kept");
    screen.notificationList()->recycleViewIfNecessary(recycled.lock());
    EXPECT_FALSE(recycled.lock());
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"kept"});
}

TEST_F(NotificationTree, RecyclingLeavesAloneViewsThatAreNotItsCells) {
    add("a");
    add("b");
    LockScreen other{CGRectMake(0, 0, 375, 812)};
    const auto foreignCell = other.addNotification({.appIdentifier = "x", .title = "foreign"});
    const Ref<UIView> plainView = objc::make<UIView>();
    screen.notificationList()->addSubview(plainView);

    const auto list = screen.notificationList();
    list->recycleViewIfNecessary(foreignCell);
    list->recycleViewIfNecessary(plainView, nullptr);
    list->recycleViewIfNecessary(nullptr);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(foreignCell->superview(), other.notificationList());
    EXPECT_EQ(plainView->superview(), list);
}

} // namespace
