// DbConvert.h - between the values that fields see and what the engine stores (internal).
//
// Dates are stored as ISO text: 'YYYY-MM-DD', times 'HH:MM:SS', date-times both
// joined by a blank; numbers as integers and reals; booleans as 0 and 1.
#pragma once

#include "DbEngine.h"

// Sets Into to the stored value as the column's type presents it. A value that
// does not read as that type (text in a date column that is not a date) is
// passed on as stored. Into keeps its storage where it can (a text over a
// text), so that a window of rows read again allocates nothing.
void SetLogicalValue(TDbValue& Into, const TDbStored& Stored, const TDbColumnType& Type);

// The value to store for Column; EDatabaseError naming the field when the value
// does not fit the column's type.
TDbStored StoredValue(const TDbValue& Value, const TDbColumn& Column);
