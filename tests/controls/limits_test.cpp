// Positions, extents and font heights beyond the window manager's limits are
// refused where they are set, and a form file that holds one names its place.
#include "FormFixture.h"

#include "ExtCtrls.h"
#include "Filer.h"
#include "SysUtils.h"

#include <climits>
#include <functional>

namespace {

// Each test pushes sizes, positions or font heights to the edge of their range and looks at both
// sides of it. The setters must raise and leave the old value in place, while a value at the limit
// itself must still give a window that paints. Alignment is held to the same floor of zero, and
// the form-file reader must turn the refusal into a parser error with line and column.
class LimitsTest : public TFormFixture {};

TEST_F(LimitsTest, SettersRefuseWhatIsBeyondTheLimitsAndKeepTheValue) {
  TForm* form = NewForm("Form1");
  TPanel* panel = Add<TPanel>(form, "Panel1", Bounds(10, 10, 100, 50));
  // The extremes follow the profile's Integer: 32767 and -32768 in the 16-bit one, 2147483647 and
  // -2147483648 otherwise.
  const Integer big = Profile::Is16Bit ? Integer(SHRT_MAX) : Integer(INT_MAX);
  const Integer low = Profile::Is16Bit ? Integer(SHRT_MIN) : Integer(INT_MIN);
  const struct {
    const char* Name;
    std::function<void()> Set;
    // Only a part of the message is looked for. The rows set to big or low leave the number out
    // because it differs by profile; 8193 is the same in both and is given in full.
    const char* Message;
  } cases[] = {
      {"width", [&] { form->SetWidth(big); }, " of Form1 is out of range (0..8192)"},
      {"height", [&] { panel->SetHeight(low); }, " of Panel1 is out of range (0..8192)"},
      {"bounds", [&] { panel->SetBounds(0, 0, 8193, 10); },
       "Width 8193 of Panel1 is out of range (0..8192)"},
      {"client width", [&] { form->SetClientWidth(20000); }, " of Form1 is out of range (0..8192)"},
      {"font height", [&] { panel->GetFont()->SetHeight(-30000); },
       "Font height -30000 is out of range (-1024..1024)"},
      {"font size", [&] { panel->GetFont()->SetSize(big); }, " is out of range (-768..768)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Set();
      // This records a failure without leaving the loop, so the remaining setters are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidOperation& e) {
      EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
    }
  }
  // The refused SetBounds also passed 0, 0 as position, so this shows that a bad width keeps the
  // whole call from taking effect.
  EXPECT_EQ(panel->GetBoundsRect(), Bounds(10, 10, 100, 50));
  EXPECT_EQ(panel->GetFont()->GetHeight(), -11);
  if constexpr (!Profile::Is16Bit) {
    EXPECT_THROW(panel->SetLeft(Integer(MaxWindowCoord + 1)), EInvalidOperation);
  }
  // At the limits themselves, a form shows and paints.
  form->SetBounds(0, 0, 8192, 40);
  panel->GetFont()->SetHeight(-1024);
  panel->SetCaption("W");
  form->Show();
  Pump();
  // The surface is as wide as the client area, so the widest form is not cut down when its window
  // is made.
  EXPECT_EQ(GetWindowSurface(form->GetHandle())->Width, form->GetClientWidth());
}

// Alignment never asks a control for less than nothing: a parent too small
// for its aligned children gives the last ones an empty rectangle.
TEST_F(LimitsTest, AlignedControlsInATooSmallParentGetNothingLeft) {
  TForm* form = NewForm("Form1", 100, 100);
  TPanel* top = Add<TPanel>(form, "Top", Bounds(0, 0, 50, 500));
  top->SetAlign(alTop);
  TPanel* client = Add<TPanel>(form, "Client", Bounds(0, 0, 50, 50));
  client->SetAlign(alClient);
  form->Show();
  Pump();
  // Top asks for 500 in a form 100 high and is served first; what is left would be negative and
  // becomes 0. The width is untouched, since alTop uses up height only.
  EXPECT_EQ(client->GetHeight(), 0);
  EXPECT_EQ(client->GetWidth(), form->GetClientWidth());
}

TEST_F(LimitsTest, AFormFileWithSuchAValueNamesItsPlace) {
  // Columns count from 1 and point at the value: two spaces, "Width" and " = " fill columns 1 to
  // 10, so the number starts at 11. For "Font.Height" the minus sign is at 17.
  const struct {
    const char* Line;
    int Column;
  } cases[] = {{"  Width = 2147483647", 11}, {"  Font.Height = -30000", 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::string text = std::string("object Form1: TForm\n  Left = 0\n") + c.Line + "\nend\n";
    try {
      // If the read succeeds against expectation, the component is freed before the failure is
      // recorded.
      delete ReadComponentFromText(text, "big.dfm", nullptr, Application);
      ADD_FAILURE() << "read";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.FileName(), "big.dfm");
      EXPECT_EQ(e.Line(), 3);
      EXPECT_EQ(e.Column(), c.Column);
      EXPECT_NE(e.Reason().find("is out of range for Integer"), std::string::npos) << e.Reason();
    }
  }
}

} // namespace
