/*
 * Paints a wizard's list of steps as a fixed-width column. Each step is numbered from 1, and its
 * caption wraps to the column's width with its comment below, indented and smaller. Clear, AddStep
 * and SetCurrentStep only change the stored steps or the current index and ask for a repaint.
 * paintEvent lays everything out again from the top each time.
 */
#include "wizard/UWizardStepList.h"

#include <QLinearGradient>
#include <QPainter>

namespace tessaline {

namespace {

constexpr int StepListWidth = 137;
constexpr int Margin = 10;

} // namespace

TWizardStepList::TWizardStepList(QWidget *parent) : QWidget(parent) {
    // Together with the Fixed horizontal policy this keeps the band 137 pixels wide while the page
    // grows in height.
    setMinimumWidth(StepListWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TWizardStepList::Clear() {
    m_steps.clear();
    // -1 means no step is current, so no step is drawn in bold.
    m_current = -1;
    update();
}

void TWizardStepList::AddStep(const QString &caption, const QString &comment) {
    m_steps.append({caption, comment});
    update();
}

void TWizardStepList::SetCurrentStep(int index) {
    m_current = index;
    update();
}

QSize TWizardStepList::sizeHint() const {
    return {StepListWidth, 300};
}

void TWizardStepList::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    band.setColorAt(1, QColor(0x0b, 0x24, 0x3b));
    painter.fillRect(rect(), band);
    painter.setPen(Qt::white);

    const int textWidth = width() - 2 * Margin;
    int y = Margin + 6;
    // Each text is measured before it is drawn. boundingRect over a 1000-pixel-tall box returns
    // the wrapped text's real height, and y moves to just below it. So a caption that wraps to two
    // lines pushes its comment and all later steps down.
    for (int i = 0; i < m_steps.size(); ++i) {
        QFont captionFont = font();
        captionFont.setBold(i == m_current);
        painter.setFont(captionFont);
        const QRect caption =
            painter.boundingRect(QRect(Margin, y, textWidth, 1000), Qt::TextWordWrap,
                                 QString::number(i + 1) + QStringLiteral(". ") + m_steps[i].Caption);
        painter.drawText(caption, Qt::TextWordWrap,
                         QString::number(i + 1) + QStringLiteral(". ") + m_steps[i].Caption);
        y = caption.bottom() + 2;

        QFont commentFont = font();
        commentFont.setPointSizeF(font().pointSizeF() * 0.85);
        commentFont.setBold(i == m_current);
        painter.setFont(commentFont);
        const QRect comment = painter.boundingRect(QRect(Margin + 12, y, textWidth - 12, 1000),
                                                   Qt::TextWordWrap, m_steps[i].Comment);
        painter.drawText(comment, Qt::TextWordWrap, m_steps[i].Comment);
        // 14 pixels separate one step's comment from the next step's caption.
        y = comment.bottom() + 14;
    }
}

} // namespace tessaline
