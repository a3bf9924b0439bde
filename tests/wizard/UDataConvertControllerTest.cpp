/*
 * Tests the base convert controller: failed casts name the declared, expected and real class;
 * loading runs each parent before its children and saving runs it after them; checking stops at
 * the first refusal; a controller with children must hand out their UI parts; and a failed load is
 * logged, then replaced by a generic error. TJournalController writes every step into one
 * QStringList shared by the whole tree, so a single journal shows the order across all levels.
 */
#include "wizard/UDataConvertController.h"

#include "WizardTestSupport.h"
#include "base/UException.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"
#include "wizard/UConvertUIPackage.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QStringList>

namespace tessaline::test {
namespace {

// Returns the message of the Exception the call throws, or "no exception" when it returns
// normally; an exception of any other type is not caught here.
template <class Call> QString ErrorOf(Call call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

//! Records the order of its steps in a shared journal; a step may fail or refuse.
class TJournalController : public TDataConvertController {
public:
    // The journal is held by reference, so it must outlive this controller and every child made
    // through AddChild.
    TJournalController(QString name, QStringList &journal) : m_name(std::move(name)), m_journal(journal) {}

    // The child shares this journal and is owned by the parent through AddSubController; the
    // static_cast holds because the object just made is a TJournalController.
    TJournalController *AddChild(const QString &name) {
        return static_cast<TJournalController *>(
            AddSubController(std::make_unique<TJournalController>(name, m_journal)));
    }

    // CheckResult is what CheckOptions answers, FailLoad makes the load throw after its journal
    // entry, and clearing HandsOutParts runs the base InitUIForSubControllers first.
    bool CheckResult = true;
    bool FailLoad = false;
    bool HandsOutParts = true;

protected:
    void DoLoadSessionOptions() override {
        m_journal << m_name + QStringLiteral(" load");
        if (FailLoad)
            throw Exception(QStringLiteral("no such table"));
    }
    void DoSaveSessionOptions() override { m_journal << m_name + QStringLiteral(" save"); }
    bool CheckOptions() override {
        m_journal << m_name + QStringLiteral(" check");
        return CheckResult;
    }
    // Every child gets the parent's own package; with HandsOutParts cleared, the base version
    // throws for a controller with children before any child is initialised.
    void InitUIForSubControllers() override {
        if (!HandsOutParts)
            TDataConvertController::InitUIForSubControllers();
        for (TDataConvertController *child : SubControllers())
            child->Init(UIPackage());
    }

private:
    QString m_name;
    QStringList &m_journal;
};

// Each case makes a cast fail and expects the message to name the type the cast is declared on,
// the type asked for, and the object's real type.
TEST(DataConvertControllerTest, CastErrorsNameTheDeclaredExpectedAndRealClass) {
    TOutputUIPackage output;
    TTextOptions options;
    // The sixth part is a plain execute package rather than the N-item kind, so building the batch
    // package fails.
    const std::function<void()> nonItemExecute = [] {
        TConvertUIPackage::TParts parts{
            std::make_unique<TPartUIPackage>(),    std::make_unique<TPartUIPackage>(),
            std::make_unique<TItemMapUIPackage>(), std::make_unique<TPartUIPackage>(),
            std::make_unique<TPartUIPackage>(),    std::make_unique<TConvertExecuteUIPackage>()};
        TBatchConvertUIPackage package(std::move(parts));
    };
    const struct {
        std::function<void()> Call;
        QString Message;
    } cases[] = {
        {[&] { CastUIPackage<TConvertMiscUIPackage>(&output); },
         QStringLiteral("Cast Error: TPartUIPackage to TConvertMiscUIPackage, Real type: TOutputUIPackage")},
        {[&] { CastOptions<TConvertTypeOptions>(&options); },
         QStringLiteral("Cast Error: TDataConvertModel to TConvertTypeOptions, Real type: TTextOptions")},
        {nonItemExecute,
         QStringLiteral("Cast Error: TPartUIPackage to TNItemConvertExecuteUIPackage, Real type: "
                        "TConvertExecuteUIPackage")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.Call), c.Message);
}

// Load is depth-first with parents first, save is depth-first with parents last, and Check follows
// load order but stops at "second", so "third" is never checked.
TEST(DataConvertControllerTest, ParentsLoadFirstSaveLastAndCheckStopsAtTheFirstRefusal) {
    QStringList journal;
    TJournalController parent(QStringLiteral("parent"), journal);
    TJournalController *first = parent.AddChild(QStringLiteral("first"));
    first->AddChild(QStringLiteral("grandchild"));
    TJournalController *second = parent.AddChild(QStringLiteral("second"));
    parent.AddChild(QStringLiteral("third"));
    TPartUIPackage package;
    parent.Init(&package);

    parent.LoadSessionOptions();
    EXPECT_EQ(journal,
              QStringList({"parent load", "first load", "grandchild load", "second load", "third load"}));
    journal.clear();
    parent.SaveSessionOptions();
    EXPECT_EQ(journal,
              QStringList({"grandchild save", "first save", "second save", "third save", "parent save"}));
    journal.clear();
    second->CheckResult = false;
    EXPECT_FALSE(parent.Check());
    EXPECT_EQ(journal, QStringList({"parent check", "first check", "grandchild check", "second check"}));
}

// Without children the base InitUIForSubControllers raises nothing; with one child it throws and
// names the class.
TEST(DataConvertControllerTest, ControllerWithChildrenMustHandOutTheirParts) {
    QStringList journal;
    TJournalController parent(QStringLiteral("parent"), journal);
    TPartUIPackage package;
    parent.HandsOutParts = false;
    EXPECT_EQ(ErrorOf([&] { parent.Init(&package); }), QStringLiteral("no exception"));
    parent.AddChild(QStringLiteral("child"));
    EXPECT_EQ(ErrorOf([&] { parent.Init(&package); }),
              QStringLiteral("Should inherited InitUIForSubControllers for TJournalController"));
}

// The log is installed first so it catches the entry; the child's "no such table" reaches the
// caller only as "Can not load session".
TEST(DataConvertControllerTest, FailedLoadIsLoggedWithItsClassAndBecomesCanNotLoadSession) {
    TMemoryLogAppender &log = TLog::InstallDebugMemoryLog();
    QStringList journal;
    TJournalController parent(QStringLiteral("parent"), journal);
    parent.AddChild(QStringLiteral("child"))->FailLoad = true;
    EXPECT_EQ(ErrorOf([&] { parent.LoadSessionOptions(); }), QStringLiteral("Can not load session"));
    EXPECT_TRUE(log.GetText().contains(
        QStringLiteral("Class: TJournalController.LoadSessionOptions, no such table")));
}

} // namespace
} // namespace tessaline::test
