/*
 * Edits a task's start and repetition, mapping the combo box index to a repetition kind through
 * RepeatKinds. Every change to the start, the kind or the count rebuilds a scratch task with Store
 * and shows its next run after now, so the label follows the controls. Store drops the seconds and
 * milliseconds of the start.
 */
#include "workspace/UTaskScheduleFrame.h"

#include "session/UScheduledTask.h"
#include "ui_UTaskScheduleFrame.h"

#include <algorithm>

namespace tessaline {

namespace {

using TKind = TTaskRepetition::TKind;

// The items of cbRepeat, in their order.
const TKind RepeatKinds[] = {TKind::Once, TKind::Daily, TKind::EveryDays, TKind::EveryHours,
                             TKind::EveryMinutes};

} // namespace

TTaskScheduleFrame::TTaskScheduleFrame(QWidget *parent) : QWidget(parent), ui(new Ui::TTaskScheduleFrame) {
    ui->setupUi(this);
    connect(ui->dtStart, &QDateTimeEdit::dateTimeChanged, this, &TTaskScheduleFrame::ShowState);
    connect(ui->cbRepeat, &QComboBox::currentIndexChanged, this, &TTaskScheduleFrame::ShowState);
    connect(ui->spEvery, &QSpinBox::valueChanged, this, &TTaskScheduleFrame::ShowState);
    ShowState();
}

TTaskScheduleFrame::~TTaskScheduleFrame() {
    delete ui;
}

void TTaskScheduleFrame::Load(const TScheduledTask &task) {
    ui->dtStart->setDateTime(task.Start);
    const TKind kind = task.Repetition.Kind();
    ui->cbRepeat->setCurrentIndex(
        int(std::find(std::begin(RepeatKinds), std::end(RepeatKinds), kind) - std::begin(RepeatKinds)));
    ui->spEvery->setValue(task.Repetition.Count());
    ShowState();
}

void TTaskScheduleFrame::Store(TScheduledTask &task) const {
    QDateTime start = ui->dtStart->dateTime();
    start.setTime(QTime(start.time().hour(), start.time().minute()));
    task.Start = start;
    task.Repetition =
        TTaskRepetition::Of(RepeatKinds[qBound(0, ui->cbRepeat->currentIndex(), 4)], ui->spEvery->value());
}

void TTaskScheduleFrame::ShowState() {
    const TKind kind = RepeatKinds[qBound(0, ui->cbRepeat->currentIndex(), 4)];
    const bool counted = kind == TKind::EveryDays || kind == TKind::EveryHours || kind == TKind::EveryMinutes;
    ui->spEvery->setVisible(counted);
    // The maximum count covers the same span in each unit: MaxDays days, MaxDays*24 hours or
    // MaxDays*MinutesPerDay minutes. Kinds without a count fall through to the minutes value while
    // the box is hidden.
    const int maximum = kind == TKind::EveryDays ? TTaskRepetition::MaxDays
                        : kind == TKind::EveryHours
                            ? TTaskRepetition::MaxDays * 24
                            : int(TTaskRepetition::MaxDays * TTaskRepetition::MinutesPerDay);
    // Lowering the maximum clamps a larger count, which emits valueChanged and runs ShowState once
    // more with the maximum already in place.
    if (ui->spEvery->maximum() != maximum)
        ui->spEvery->setMaximum(maximum);
    TScheduledTask task;
    Store(task);
    const QDateTime next = task.NextRunAfter(QDateTime::currentDateTime());
    ui->lblNextRun->setText(next.isValid() ? TaskTimeText(next) : tr("none: the start is past"));
    ui->spEvery->setToolTip(task.Repetition.Iso());
}

} // namespace tessaline
