/*
 * Writes package information as bytes and reads it back. EncodePackageInfo and DecodePackageInfo
 * go through the same fields in the same order, so a change to one needs the same change in the
 * other. PutNames and TInfoReader::Names both apply IsPackageName, which keeps an unfit name out
 * of the bytes and out of a decoded result.
 */
#include "PackageInfo.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::uint8_t Magic[4] = {'K', 'V', 'P', 'I'};
constexpr std::uint16_t Version = 1;

void PutU16(std::vector<std::uint8_t>& Out, unsigned V) {
  Out.push_back(std::uint8_t(V));
  Out.push_back(std::uint8_t(V >> 8));
}

// The low half goes first, and PutU16 puts the low byte first, so 0x12345678 is written as 78 56
// 34 12.
void PutU32(std::vector<std::uint8_t>& Out, std::uint32_t V) {
  PutU16(Out, V & 0xFFFF);
  PutU16(Out, V >> 16);
}

bool PutNames(std::vector<std::uint8_t>& Out, const std::vector<std::string>& Names) {
  // The count has to fit its u16. A false result can leave Out partly written, and
  // EncodePackageInfo then drops it.
  if (Names.size() > 0xFFFF) return false;
  PutU16(Out, unsigned(Names.size()));
  for (const std::string& n : Names) {
    if (!IsPackageName(n)) return false;
    Out.push_back(std::uint8_t(n.size()));
    Out.insert(Out.end(), n.begin(), n.end());
  }
  return true;
}

// Reads the layout with bounds checked at every step.
class TInfoReader {
public:
  explicit TInfoReader(std::span<const std::uint8_t> Data) : FData(Data) {}
  // FPos never passes the size, so the subtraction cannot wrap, as FPos + N could for a huge N.
  bool Has(std::size_t N) const { return FData.size() - FPos >= N; }
  bool AtEnd() const { return FPos == FData.size(); }
  std::optional<std::uint32_t> U(std::size_t Bytes) {
    if (!Has(Bytes)) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < Bytes; ++i)
      v |= std::uint32_t(FData[FPos + i]) << (8 * i);
    FPos += Bytes;
    return v;
  }
  std::optional<std::vector<std::string>> Names() {
    const auto count = U(2);
    if (!count) return std::nullopt;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < *count; ++i) {
      const auto length = U(1);
      // Each length is checked against the bytes that are left, so a count larger than the data
      // ends the loop early with a failure.
      if (!length || !Has(*length)) return std::nullopt;
      std::string name(FData.begin() + FPos, FData.begin() + FPos + *length);
      FPos += *length;
      if (!IsPackageName(name)) return std::nullopt;
      names.push_back(std::move(name));
    }
    return names;
  }

private:
  std::span<const std::uint8_t> FData;
  std::size_t FPos = 0;
};

} // namespace

bool IsPackageName(std::string_view Name) {
  if (Name.empty() || Name.size() > 63 || (Name[0] >= '0' && Name[0] <= '9')) return false;
  for (char c : Name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::optional<std::vector<std::uint8_t>> EncodePackageInfo(const TPackageInfo& Info) {
  std::vector<std::uint8_t> out(std::begin(Magic), std::end(Magic));
  PutU16(out, Version);
  PutU16(out, unsigned(Info.Profile));
  PutU32(out, Info.Flags);
  if (!PutNames(out, Info.Requires) || !PutNames(out, Info.Contains)) return std::nullopt;
  return out;
}

std::optional<TPackageInfo> DecodePackageInfo(std::span<const std::uint8_t> Data,
                                              std::string& Error) {
  TInfoReader in(Data);
  if (!in.Has(4) || !std::equal(std::begin(Magic), std::end(Magic), Data.begin())) {
    Error = "not package information";
    return std::nullopt;
  }
  in.U(4);
  const auto version = in.U(2);
  // A version cut off by the end of the data is an empty optional, which also compares unequal.
  if (version != Version) {
    Error = "package information of an unknown version";
    return std::nullopt;
  }
  TPackageInfo info;
  const auto profile = in.U(2);
  const auto flags = in.U(4);
  auto requires_ = in.Names();
  auto contains = in.Names();
  // Reads that follow a failed one may yield nonsense, so all results are tested together before
  // use; bytes left over count as damage too.
  if (!profile || !flags || !requires_ || !contains || !in.AtEnd()) {
    Error = "damaged package information";
    return std::nullopt;
  }
  info.Profile = int(*profile);
  info.Flags = *flags;
  info.Requires = std::move(*requires_);
  info.Contains = std::move(*contains);
  return info;
}
