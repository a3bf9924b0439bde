/*
 * Checks TRttiUtil, a registry that creates objects from qualified names of the form unit.class.
 * Plain TObject classes are registered with Register, and QObject components with
 * RegisterComponent and a factory that takes the owner. Lookups match names without case, and an
 * unknown name is logged at error level and thrown. The typed variants check the real class and
 * free the object on a mismatch. ClassNameOf and ClassName give the class name without the
 * namespace.
 */
#include "base/URttiUtil.h"

#include "TestSupport.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace tessaline;
using tessaline::test::MessageOf;

namespace {

// Counts live instances, so that a test sees whether a rejected object was freed.
int LiveShapes = 0;

// Every shape is counted on creation and uncounted on deletion, so a test can compare LiveShapes
// with the objects it still holds.
class TShape : public TObject {
public:
    TShape() { ++LiveShapes; }
    ~TShape() override { --LiveShapes; }
};
class TCircle : public TShape {};
class TNote : public TShape {};
// Derives from TObject but not from TShape, so a TNote cannot be cast to it.
class TLabel : public TObject {};

// Passing the owner to QObject puts the panel in the owner's children, which the component test
// counts.
class TPanel : public QObject {
public:
    explicit TPanel(QObject *owner) : QObject(owner) {}
};
class TButton : public TPanel {
public:
    using TPanel::TPanel;
};
// A QObject unrelated to TPanel and TButton, used as a cast target that must fail.
class TGauge : public QObject {};

// The factory given to RegisterComponent; the owner becomes the button's QObject parent.
QObject *NewButton(QObject *owner) {
    return new TButton(owner);
}

// Called at the start of each test that needs these classes. Registering the same classes again is
// accepted, so the tests do not depend on their order.
void RegisterTestClasses() {
    TRttiUtil::Register<TCircle>();
    TRttiUtil::Register<TNote>();
    TRttiUtil::RegisterComponent(QStringLiteral("UButton.TButton"), NewButton);
}

} // namespace

TEST(RttiUtil, ClassNamesLeaveOutTheNamespace) {
    EXPECT_EQ(ClassNameOf<TCircle>(), QStringLiteral("TCircle"));
    EXPECT_EQ(ClassNameOf<TObject>(), QStringLiteral("TObject"));
    const std::unique_ptr<TShape> shape = std::make_unique<TCircle>();
    EXPECT_EQ(shape->ClassName(), QStringLiteral("TCircle")) << "the real class, not the static one";
    // The unit part replaces the leading T with U, as TCircle gives UCircle.TCircle.
    EXPECT_EQ(TRttiUtil::QualifiedClassName(QStringLiteral("TMsSqlDBHelper")),
              QStringLiteral("UMsSqlDBHelper.TMsSqlDBHelper"));
}

TEST(RttiUtil, CreatesRegisteredClassByQualifiedNameInAnyLetterCase) {
    RegisterTestClasses();
    EXPECT_TRUE(TRttiUtil::IsRegistered(QStringLiteral("UCircle.TCircle")));
    EXPECT_TRUE(TRttiUtil::RegisteredNames().contains(QStringLiteral("UCircle.TCircle")));
    // Every spelling finds the class. Each object is freed when its unique_ptr leaves the loop
    // body, which is why LiveShapes ends at 0.
    for (const char *name : {"UCircle.TCircle", "ucircle.tcircle", "UCIRCLE.TCIRCLE"}) {
        const std::unique_ptr<TObject> object = TRttiUtil::CreateObject(QString::fromUtf8(name));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ClassName(), QStringLiteral("TCircle")) << name;
    }
    EXPECT_EQ(LiveShapes, 0);
}

TEST(RttiUtil, UnknownNameIsLoggedAtErrorLevelAndThrown) {
    // The appender is removed before the assertions, so a failing ASSERT cannot leave the global
    // log holding the destroyed local.
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);
    const QString message = MessageOf([] { TRttiUtil::CreateObject(QStringLiteral("UNowhere.TNowhere")); });
    const QString componentMessage =
        MessageOf([] { TRttiUtil::CreateComponent(QStringLiteral("UNoForm.TNoForm"), nullptr); });
    TLog::Global().RemoveAppender(&log);

    EXPECT_EQ(message, QStringLiteral("Can not find class type: UNowhere.TNowhere"));
    EXPECT_EQ(componentMessage, QStringLiteral("Can not find class type: UNoForm.TNoForm"));
    // Each failure writes one log line, and the first ends with the level tag, a tab and the
    // message.
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(
        log.Lines()[0].endsWith(QStringLiteral("[error]\tCan not find class type: UNowhere.TNowhere")))
        << log.Lines()[0].toStdString();
}

TEST(RttiUtil, TypedRetrievalReturnsTheBaseOrFreesTheObjectAndReportsACastError) {
    RegisterTestClasses();
    // CreateObjectAs returns an owning pointer of the requested base type when the real class
    // derives from it.
    const std::unique_ptr<TShape> shape =
        TRttiUtil::CreateObjectAs<TShape>(QStringLiteral("UCircle.TCircle"));
    EXPECT_EQ(shape->ClassName(), QStringLiteral("TCircle"));

    // A class that does not derive from the target is freed and reported with both the target and
    // the real class names.
    EXPECT_EQ(MessageOf([] { TRttiUtil::CreateObjectAs<TLabel>(QStringLiteral("UNote.TNote")); }),
              QStringLiteral("Cast Error: TObject to TLabel, Real type: TNote"));
    EXPECT_EQ(LiveShapes, 1) << "the rejected TNote is freed, the TCircle lives";
}

TEST(RttiUtil, ComponentsAreCreatedWithTheirOwnerAndCheckedAsComponents) {
    RegisterTestClasses();
    QObject owner;
    // Components come back as raw pointers owned by their QObject parent, not by the caller.
    TPanel *panel = TRttiUtil::CreateComponentAs<TPanel>(QStringLiteral("UButton.TButton"), &owner);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), &owner);
    EXPECT_EQ(ClassNameOf(typeid(*panel)), QStringLiteral("TButton"));

    EXPECT_EQ(
        MessageOf([&] { TRttiUtil::CreateComponentAs<TGauge>(QStringLiteral("UButton.TButton"), &owner); }),
        QStringLiteral("Cast Error: TComponent to TGauge, Real type: TButton"));
    // The rejected button was deleted, so the owner keeps only the panel.
    EXPECT_EQ(owner.children().size(), 1) << "the rejected component left its owner";
}

// Objects and components do not mix. Asking for the other family is a cast error that names both
// bases, and the wrongly made TCircle is freed.
TEST(RttiUtil, ObjectsAndComponentsAreNotCreatedAsEachOther) {
    RegisterTestClasses();
    EXPECT_EQ(MessageOf([] { TRttiUtil::CreateComponent(QStringLiteral("UCircle.TCircle"), nullptr); }),
              QStringLiteral("Cast Error: TObject to TComponent, Real type: TCircle"));
    EXPECT_EQ(MessageOf([] { TRttiUtil::CreateObject(QStringLiteral("UButton.TButton")); }),
              QStringLiteral("Cast Error: TComponent to TObject, Real type: TButton"));
    EXPECT_EQ(LiveShapes, 0);
}

TEST(RttiUtil, ANameTakenByAnotherClassCannotBeRegisteredAgain) {
    RegisterTestClasses();
    EXPECT_NO_THROW(RegisterTestClasses()) << "registering the same classes again is harmless";
    // A different factory under a name that matches an existing one without case is refused. The
    // first registration stays in force, as the following creation shows.
    EXPECT_EQ(MessageOf([] {
                  TRttiUtil::Register(QStringLiteral("ucircle.TCircle"), []() -> std::unique_ptr<TObject> {
                      return std::make_unique<TLabel>();
                  });
              }),
              QStringLiteral("TRttiUtil.Register: ucircle.TCircle is already registered"));
    EXPECT_EQ(TRttiUtil::CreateObject(QStringLiteral("UCircle.TCircle"))->ClassName(),
              QStringLiteral("TCircle"));
}
