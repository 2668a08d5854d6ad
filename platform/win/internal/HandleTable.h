// HandleTable.h - objects behind handles that index a table directly.
// Internal to win/.
//
// A handle holds the number of its slot and the slot's generation, which goes
// up each time the slot is emptied: a handle kept after its object went finds
// a newer generation there and so finds nothing, never the object that took
// its place. Emptied slots are taken again oldest first, and only once more
// than Reserve of them wait, so that a handle comes back only after many
// objects. An object keeps its address for its life; the storage of an
// emptied slot is kept for the next object, so a table that objects come and
// go through (device contexts, brushes) allocates nothing once it is warm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// Handle = Tag | Generation << GenerationShift | Slot number (from 1, below
// 1 << IndexBits). Tag tells the handles of two tables apart.
template <class THandle, class T, unsigned IndexBits, unsigned GenerationShift, THandle Tag = 0,
          std::size_t Reserve = 0>
class THandleTable {
  static_assert(IndexBits <= GenerationShift && GenerationShift < sizeof(THandle) * 8);
  static constexpr THandle IndexMask = (THandle(1) << IndexBits) - 1;
  static constexpr THandle GenerationMask = THandle(~THandle(0)) >> GenerationShift;

public:
  // The most objects the table holds at once.
  static constexpr std::size_t Capacity = std::size_t(IndexMask);

  // 0 when the table is full.
  THandle Add(T&& Value) {
    const bool Grow = FSlots.size() < Capacity && FFree.size() <= Reserve;
    if (!Grow && FFree.empty()) return 0;
    std::size_t Slot;
    if (Grow) {
      Slot = FSlots.size();
      FSlots.push_back(TSlot{0, 0, std::make_unique<T>(std::move(Value))});
    } else {
      Slot = FFree.front();
      FFree.pop_front();
      *FSlots[Slot].Value = std::move(Value);
    }
    TSlot& S = FSlots[Slot];
    S.Handle = Tag | (S.Generation << GenerationShift) | THandle(Slot + 1);
    return S.Handle;
  }

  T* Find(THandle Handle) const {
    const std::size_t Slot = std::size_t(Handle & IndexMask) - 1; // slot 0 wraps round
    return Slot < FSlots.size() && FSlots[Slot].Handle == Handle ? FSlots[Slot].Value.get()
                                                                 : nullptr;
  }

  // The object is reset to a fresh one, which lets go of what it held.
  bool Remove(THandle Handle) {
    if (!Find(Handle)) return false;
    const std::size_t Slot = std::size_t(Handle & IndexMask) - 1;
    TSlot& S = FSlots[Slot];
    S.Handle = 0;
    S.Generation = (S.Generation + 1) & GenerationMask;
    *S.Value = T{};
    FFree.push_back(Slot);
    return true;
  }

  // Visits every object in the table.
  template <class F> void ForEach(F&& Visit) const {
    for (const TSlot& S : FSlots)
      if (S.Handle) Visit(*S.Value);
  }

private:
  struct TSlot {
    THandle Handle;     // 0 while empty
    THandle Generation; // of the next handle given out for the slot
    std::unique_ptr<T> Value;
  };
  std::vector<TSlot> FSlots;
  std::deque<std::size_t> FFree;
};
