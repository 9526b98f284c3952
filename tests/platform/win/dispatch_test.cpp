/*
 * Calls objects by number with variant arguments, checks how long they live and passes events to
 * sinks. Page registers its member functions under ids, and arguments are converted to the types
 * those functions take. Every Page counts itself in a counter owned by the test, which shows when
 * the last holder has let go.
 */
#include "platform/win/dispatch.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

using testing::ElementsAre;

// kUnknown is not registered by Page, so calling it must fail.
enum : DISPID { kUnknown = 1, kRepeat, kClone, kSameAs };

class Page : public DispatchObject {
 public:
  // The increment yields the caller's counter itself, and the reference binds to that. The counter
  // must therefore outlive the page and its clones.
  explicit Page(int& alive) : alive_(++alive) {
    Method(kRepeat, "Repeat", &Page::Repeat);
    Method(kClone, "Clone", &Page::Clone);
    Method(kSameAs, "SameAs", &Page::SameAs);
  }
  ~Page() override { --alive_; }

 private:
  // Needs a text that is not empty, since at(0) throws otherwise.
  std::string Repeat(std::string_view text, short times) const { return std::string(times, text.at(0)); }
  ComPtr<Page> Clone() { return MakeObject<Page>(alive_); }
  bool SameAs(Page* other) const { return other == this; }

  int& alive_;
};

class Sink : public IDispatch {
 public:
  HRESULT Invoke(DISPID id, std::span<const Variant> arguments, Variant&) override {
    // Notes the id followed by the first argument, as in "1a", so an event without arguments must
    // not be sent here.
    heard.push_back(std::to_string(id) + arguments.front().As<std::string>());
    return S_OK;
  }

  std::vector<std::string> heard;
};

TEST(Dispatch, CallsReachTypedMembersOrFailWithTheReason) {
  int alive = 0;
  const auto page = MakeObject<Page>(alive);
  COleDispatchDriver driver(page.get());
  // Names are found whatever their case, and the 3 is converted to the short that Repeat takes.
  EXPECT_EQ(driver.InvokeHelper(*page->GetIDsOfNames("REPEAT"), "x", 3), Variant("xxx"));
  EXPECT_TRUE(driver.InvokeHelper(kSameAs, page).As<bool>());
  // Null is accepted as an object argument and reaches the member as a null pointer.
  EXPECT_EQ(driver.InvokeHelper(kSameAs, nullptr), Variant(false));

  // A failed call gives nothing to the driver's caller, and its reason to the one who invokes.
  EXPECT_TRUE(driver.InvokeHelper(kRepeat, "x").IsEmpty());
  const auto statusOf = [&](DISPID id, std::initializer_list<Variant> arguments) {
    Variant result;
    return page->Invoke(id, arguments, result);
  };
  EXPECT_EQ(statusOf(kUnknown, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(statusOf(kRepeat, {Variant("x")}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(statusOf(kRepeat, {Variant(3), Variant("x")}), DISP_E_TYPEMISMATCH);
  // An object of another class is refused before SameAs could receive it as a Page.
  EXPECT_EQ(statusOf(kSameAs, {Variant(MakeObject<Sink>())}), DISP_E_TYPEMISMATCH);
}

TEST(Dispatch, AnObjectLivesAsLongAsItsLastHolder) {
  int alive = 0;
  // The temporary holder is gone after this statement, which leaves the driver as the only one.
  COleDispatchDriver driver(MakeObject<Page>(alive).get());
  auto clone = driver.InvokeHelper(kClone).As<ComPtr<IUnknown>>();
  EXPECT_EQ(alive, 2);
  EXPECT_FALSE(QueryInterface<Sink>(clone));
  clone = nullptr;
  EXPECT_EQ(alive, 1);
  driver = COleDispatchDriver(nullptr);
  EXPECT_EQ(alive, 0);
}

TEST(Dispatch, EachSinkHearsTheEventsAfterItWasAdvised) {
  Sink first;
  Sink second;
  // Declared after the sinks, so it is destroyed before the objects whose addresses it was given.
  ConnectionPoint events;
  events.Advise(&first);
  events.FireEvent(1, "a");
  events.Advise(&second);
  events.FireEvent(2, "b");
  EXPECT_THAT(first.heard, ElementsAre("1a", "2b"));
  EXPECT_THAT(second.heard, ElementsAre("2b"));
}

}  // namespace
}  // namespace korvo
