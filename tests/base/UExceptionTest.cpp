/*
 * Checks how Exception builds its message. Wrap joins the outer text and the inner message with CR
 * LF, and what() exposes the same text as a narrow string. ExceptionMessage gives the text of any
 * std::exception, including foreign ones.
 */
#include "base/UException.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace tessaline;

TEST(Exception, WrapPutsPrefixCrLfAndInnerMessage) {
    const Exception inner(QStringLiteral("ORA-00942: table or view does not exist"));
    const Exception outer = Exception::Wrap(QStringLiteral("Can not via ini login database Oracle"), inner);
    EXPECT_EQ(
        outer.Message(),
        QStringLiteral("Can not via ini login database Oracle\r\nORA-00942: table or view does not exist"));
    EXPECT_STREQ(outer.what(),
                 "Can not via ini login database Oracle\r\nORA-00942: table or view does not exist");
}

TEST(Exception, MessageOfForeignExceptionIsItsWhatText) {
    EXPECT_EQ(ExceptionMessage(std::runtime_error("disk full")), QStringLiteral("disk full"));
    // Non-ASCII text must come back unchanged after passing through Exception.
    EXPECT_EQ(ExceptionMessage(Exception(QStringLiteral("Größe"))), QStringLiteral("Größe"));
}
