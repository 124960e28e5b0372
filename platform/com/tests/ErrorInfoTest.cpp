// Thread error information: set, taken once, cleared, and kept apart per thread.
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(ErrorInfo, IsTakenOnceWithItsTexts) {
  const GUID iid = com::GuidLiteral("{72B6A7D9-BB66-4B28-B6E1-505C5312B2B8}");
  // The temporary error object dies at the end of this statement, so SetErrorInfo must take a
  // reference of its own for the next call to find it.
  ASSERT_EQ(SetErrorInfo(0, com::MakeErrorInfo("test.Source", "member \"a.xml\" is missing", iid).Get()),
            S_OK);
  com::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  BSTR text = nullptr;
  ASSERT_EQ(info->GetDescription(&text), S_OK);
  EXPECT_EQ(std::wstring(text), L"member \"a.xml\" is missing");
  // The caller owns each returned BSTR, so it is freed before the variable is used for the next
  // one.
  SysFreeString(text);
  ASSERT_EQ(info->GetSource(&text), S_OK);
  EXPECT_EQ(std::wstring(text), L"test.Source");
  SysFreeString(text);
  GUID got{};
  ASSERT_EQ(info->GetGUID(&got), S_OK);
  EXPECT_EQ(got, iid);

  com::ComPtr<IErrorInfo> again;
  // The first GetErrorInfo emptied the slot. An empty slot is not an error: the answer is S_FALSE
  // and a null pointer.
  EXPECT_EQ(GetErrorInfo(0, again.Put()), S_FALSE);
  EXPECT_FALSE(again);
  EXPECT_EQ(GetErrorInfo(0, nullptr), E_POINTER);
}

TEST(ErrorInfo, SettingNullClearsAndThreadsHaveTheirOwnSlot) {
  com::SetThreadError("test.Source", "first");
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(com::TakeThreadErrorDescription(), "");

  com::SetThreadError("test.Source", "main thread");
  std::string seenByOther = "unset";
  std::thread other([&] {
    seenByOther = com::TakeThreadErrorDescription();
    com::SetThreadError("test.Source", "other thread");
  });
  // Joining first makes it safe to read seenByOther and ensures that the other thread has already
  // set its own text when this thread's slot is checked.
  other.join();
  EXPECT_EQ(seenByOther, "");
  EXPECT_EQ(com::TakeThreadErrorDescription(), "main thread");
}

} // namespace
