#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The device's local civil time as the progress stores keep it: whole seconds counted from the
// start of year 1 (no time zone attached, as the device shows it).
namespace StoreClock {

using LocalSeconds = long long;

// The device's local time now, or the time tests have set.
LocalSeconds NowLocal();
// Pins NowLocal for tests; nothing unpins it but a call with no value.
void SetNowForTests(std::optional<LocalSeconds> now);

LocalSeconds FromCivil(int year, int month, int day, int hour, int minute, int second);

// The stored form, culture-invariant: "yyyy-MM-ddTHH:mm:ss".
std::string Format(LocalSeconds time);
// Reads the stored form and, for texts saved before it, the general date-and-time forms
// "M/d/yyyy h:mm:ss AM|PM" and "M/d/yyyy H:mm:ss". Nothing for any other text or a field out of
// range.
std::optional<LocalSeconds> Parse(std::string_view text);

// The seconds fuel has been produced since `storedStart`, a stored start time. With none stored,
// `start` is asked to store one a full tank's production time ago; with one that cannot be read,
// one now. `start` takes the seconds ago to start from.
int FuelProductionTime(const std::string& storedStart, const std::function<void(int)>& start);

}  // namespace StoreClock
