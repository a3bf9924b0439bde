#pragma once

#include "base/UMyIniFile.h"
#include "engine/UConvertOptions.h"
#include "log/UInteraction.h"
#include "session/UConvertSessionObjectFactory.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UWizardObjectFactory.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace tessaline::test {

//! An options object that keeps one text and counts the refreshes a change notification asks for.
class TTextOptions : public TDataConvertModel {
public:
    QString Text;
    int AfterLoadCount = 0;

    void SaveToFile(TMyIniFile &, const QString &) const override {}
    void LoadFromFile(const TMyIniFile &, const QString &) override {}
    bool SameAs(const TDataConvertModel &) const override { return true; }
    void AfterLoad() override { ++AfterLoadCount; }
};

//! Keeps what the pages tell the user instead of showing it, the questions too; refuses every
//! question.
class TRecordingInteraction : public TInteraction {
public:
    TRecordingInteraction() { SetInteraction(this); }
    ~TRecordingInteraction() override { SetInteraction(nullptr); }
    void ShowMessage(const QString &text) override { Messages << text; }
    void ShowError(const QString &text) override { Messages << text; }
    bool Confirm(const QString &text) override {
        Messages << text;
        return false;
    }
    QStringList Messages;
};

//! A new wizard of the conversion type over the sessions of the factory, not started yet.
inline std::unique_ptr<TConvertWizard> NewWizardOf(const TConvertSessionObjectFactory &sessions,
                                                   const QString &convertType) {
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(convertType);
    return TWizardObjectFactory(sessions).NewWizard(std::move(options));
}

//! The entries of a drop-down, in order.
inline QStringList ComboItems(const QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

//! Clicks Next on the page and gives the page of the pages that is visible then, if any.
template <class Page> Page *VisibleAfterNext(Page *page, const QList<Page *> &pages) {
    QTest::mouseClick(page->template findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
    for (Page *shown : pages) {
        if (shown->isVisible())
            return shown;
    }
    return nullptr;
}

//! Runs work while the next modal dialog is up, then closes it with the button of that name.
inline void WithNextDialog(std::function<void(QWidget *)> work, const QString &button) {
    QTimer::singleShot(0, [work, button] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        work(dialog);
        auto *close = dialog->findChild<QAbstractButton *>(button);
        ASSERT_NE(close, nullptr) << button.toStdString();
        QTest::mouseClick(close, Qt::LeftButton);
    });
}

} // namespace tessaline::test
