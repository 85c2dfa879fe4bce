/*
 * Checks what showMessageBox answers with no handler installed: No to a yes/no question, Ok to a
 * notice, Retry to a retry/cancel choice.
 */
#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace hv {
namespace {

TEST(MessageBox, WithoutAHandlerTheDefaultButtonAnswers) {
  auto old = installMessageHandler(nullptr);
  EXPECT_EQ(showMessageBox("Confirm", "Delete?", MsgButtons::YesNo), MsgResult::No);
  EXPECT_EQ(showMessageBox("Warning:", "Done."), MsgResult::Ok);
  EXPECT_EQ(showMessageBox("Load Error", "Retry?", MsgButtons::RetryCancel), MsgResult::Retry);
  installMessageHandler(std::move(old));
}

}  // namespace
}  // namespace hv
