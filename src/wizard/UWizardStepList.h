#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace tessaline {

//! The steps of a wizard at the left of each page: white captions on a dark band, the current step
//! in bold, each step's comment under its caption.
class TWizardStepList : public QWidget {
    Q_OBJECT

public:
    struct TStep {
        QString Caption;
        QString Comment;
    };

    explicit TWizardStepList(QWidget *parent = nullptr);

    void Clear();
    void AddStep(const QString &caption, const QString &comment);
    //! -1 for none.
    void SetCurrentStep(int index);
    int CurrentStep() const { return m_current; }
    const QList<TStep> &Steps() const { return m_steps; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TStep> m_steps;
    int m_current = -1;
};

} // namespace tessaline
