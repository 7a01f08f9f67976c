// Sums that stay inside the board's fixed-width fields: worked out wide, then
// held at the largest (or smallest) value the field can take.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

template <typename Field>
Field ClampedSum(Field field, std::int64_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(field) + amount;
  return static_cast<Field>(std::clamp<std::int64_t>(sum, std::numeric_limits<Field>::min(),
                                                      std::numeric_limits<Field>::max()));
}

// field += amount, held inside the field's range.
template <typename Field>
void AddClamped(Field& field, std::int64_t amount) {
  field = ClampedSum(field, amount);
}
