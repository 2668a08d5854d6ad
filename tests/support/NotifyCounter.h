// NotifyCounter.h - an event handler that counts the notifications it gets.
#pragma once

#include "Classes.h"

#include <functional>

struct TNotifyCounter : TObject {
  int Count = 0;
  TObject* LastSender = nullptr;
  std::function<void()> Then; // run after each notification, when set

  void Notify(TObject* Sender) {
    ++Count;
    LastSender = Sender;
    if (Then) Then();
  }
  TNotifyEvent Handler() { return TNotifyEvent(this, &TNotifyCounter::Notify); }
};
