#pragma once
// The field handlers: after a field's controller has taken an event, the
// handler named by the field's record switches other controls on or off,
// redisplays computed fields, refreshes dependent windows and rewrites
// table columns. Also the program's scroll bar, whose arrows and page keys
// run the other way round.

#include "shell/forms/FieldBindings.h"
#include "ui/ScrollBar.h"

void handleCallTimerEnables(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleDtmfEnables(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleBinHexTwins(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleOwnIdentChange(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleBackgroundHunt(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleAlarmEnables(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleHelpCallEnable(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleAcousticFeedback(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleDiallingPlan(ui::Object* control, const ui::Event& event, FieldRecord& record);
void handleFollowRxTalkgroup(ui::Object* control, const ui::Event& event, FieldRecord& record);

// Installs every handler above and the table handlers into the field
// bindings, by the handler id each record names.
void installFieldHandlers(FieldBindings& bindings);

class ScrollBarControl : public ui::ScrollBar {
public:
    using ui::ScrollBar::ScrollBar;
    int event(const ui::Event& event) override;
    // Puts this class in place of the framework scroll bar (class id 3501).
    static void registerClass();
};
