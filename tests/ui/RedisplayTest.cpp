// A redisplay request (-17) shows the screen at once, so that a window that
// blocks in its handler (a radio transfer, a print job) is seen meanwhile.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/Lists.h"
#include "ui/NumberFields.h"
#include "ui/Table.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace ui {
namespace {

constexpr int kStartWork = 20001;

// Updates its progress prompt between steps of a long job and notes what
// the screen showed after each redisplay request, before the handler ends.
class BlockingWindow : public Window {
public:
    explicit BlockingWindow(HeadlessDisplay& display) : Window("Transfer", Rect{2, 2, 40, 5}), display_(display) {
        auto prompt = std::make_unique<Prompt>();
        prompt->setRegion(Rect{1, 1, 30, 1});
        progress_ = prompt.get();
        add(std::move(prompt));
    }
    int event(const Event& e) override {
        if (e.type != kStartWork) return Window::event(e);
        for (const char* bar : {"|", "|||", "|||||"}) {
            progress_->setText(bar);
            target_->event(Event(event::redisplay));
            seen_.push_back(display_.lastFrame().text());
        }
        return e.type;
    }
    void sendRedisplayTo(Object& target) { target_ = &target; }
    Object& progress() { return *progress_; }
    const std::vector<std::string>& seen() const { return seen_; }

private:
    HeadlessDisplay& display_;
    Object* progress_ = nullptr;
    Object* target_ = this;
    std::vector<std::string> seen_;
};

TEST(RedisplayTest, ARedisplayRequestShowsTheScreenBeforeTheHandlerEnds) {
    // The request may go to the window or to any object in it.
    for (int receiver = 0; receiver < 4; ++receiver) {
        SCOPED_TRACE(receiver);
        HeadlessScreen screen;
        auto window = std::make_unique<BlockingWindow>(screen.display());
        BlockingWindow& blocking = *window;
        auto list = std::make_unique<VtList>();
        list->setRegion(Rect{1, 2, 10, 1});
        VtList& listRef = *list;
        window->add(std::move(list));
        auto spin = std::make_unique<SpinControl>();
        spin->setRegion(Rect{12, 2, 8, 1});
        SpinControl& spinRef = *spin;
        window->add(std::move(spin));
        auto table = std::make_unique<Table>();
        table->setRegion(Rect{22, 2, 10, 2});
        Table& tableRef = *table;
        window->add(std::move(table));
        Object* receivers[] = {&blocking, &listRef, &spinRef, &tableRef};
        blocking.sendRedisplayTo(*receivers[receiver]);
        screen.show(std::move(window));

        screen.post(Event(kStartWork));
        ASSERT_EQ(blocking.seen().size(), 3u);
        EXPECT_THAT(blocking.seen()[0], HasSubstr("| "));
        EXPECT_THAT(blocking.seen()[0], Not(HasSubstr("|||")));
        EXPECT_THAT(blocking.seen()[1], HasSubstr("|||"));
        EXPECT_THAT(blocking.seen()[2], HasSubstr("|||||"));
    }
}

// A row request that asks for a redisplay while the table is being drawn
// must not start a drawing inside the drawing.
int askRedisplay(Object& object, const Event& e, int) {
    if (e.type == event::rowContent) object.event(Event(event::redisplay));
    return 0;
}

TEST(RedisplayTest, ARequestWhileDrawingIsNotStartedAgain) {
    HeadlessScreen screen;
    auto window = std::make_unique<Window>("Rows", Rect{0, 0, 40, 8});
    auto table = std::make_unique<Table>();
    table->setRegion(Rect{1, 1, 30, 4});
    auto record = std::make_unique<TableRecord>();
    record->setUserFunction(askRedisplay);
    table->add(std::move(record));
    table->setRecordCount(3);
    window->add(std::move(table));
    screen.show(std::move(window));
    int before = screen.display().frames();
    screen.text();
    EXPECT_EQ(screen.display().frames(), before + 1);
}

}  // namespace
}  // namespace ui
