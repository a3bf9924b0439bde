#pragma once

#include <QDialog>

namespace Ui {
class TTextViewerForm;
}

namespace tessaline {

//! A long value of a grid cell, read-only in a window "Text" of its own. Main thread only.
class TTextViewerForm : public QDialog {
    Q_OBJECT

public:
    explicit TTextViewerForm(QWidget *parent = nullptr);
    ~TTextViewerForm() override;

    //! Shows the text modally, from its start.
    void ShowText(const QString &text);

private:
    Ui::TTextViewerForm *ui;
};

} // namespace tessaline
