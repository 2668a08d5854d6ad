// Backends are found by the name they register under.
#include "Backend.h"

#include <gtest/gtest.h>

namespace {

// Overrides just enough of TBackend to be created and to be told apart by its name.
class TNamedBackend : public TBackend {
public:
  const char* Name() const override { return "third"; }
  bool WaitEvent(TInputEvent&, int) override { return false; }
  std::uint64_t Now() override { return 0; }
};

std::unique_ptr<TBackend> CreateThird(std::string&) {
  return std::make_unique<TNamedBackend>();
}

// A creator that cannot start returns null and leaves the reason in Error, which CreateBackend
// passes on unchanged.
std::unique_ptr<TBackend> CreateUnstartable(std::string& Error) {
  Error = "no device";
  return nullptr;
}

} // namespace

TEST(BackendRegistry, MakesEachBackendByItsName) {
  ASSERT_TRUE(RegisterBackend("third", CreateThird));
  std::string error;
  std::unique_ptr<TBackend> third = CreateBackend("third", error);
  ASSERT_TRUE(third);
  EXPECT_STREQ(third->Name(), "third");
  // The headless backend is found although this test does not register it.
  std::unique_ptr<TBackend> headless = CreateBackend("headless", error);
  ASSERT_TRUE(headless) << error;
  EXPECT_STREQ(headless->Name(), "headless");
}

TEST(BackendRegistry, ABackendThatIsNotThereOrCannotStartSaysWhy) {
  std::string error;
  EXPECT_FALSE(CreateBackend("nonesuch", error));
  EXPECT_NE(error.find("nonesuch"), std::string::npos) << error;
  RegisterBackend("unstartable", CreateUnstartable);
  // Emptied so that the text compared below can only come from the second call, not from the
  // failed search for "nonesuch".
  error.clear();
  EXPECT_FALSE(CreateBackend("unstartable", error));
  EXPECT_EQ(error, "no device");
}
