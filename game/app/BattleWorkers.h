#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs numbered tasks each in its own child process forked from this one, a given number at a
// time. Every task starts from this process's state at the moment of its fork, so what a task
// does cannot depend on the tasks before it or on how many run at once. Headless and
// single-threaded callers only: a fork copies just the calling thread.
namespace BattleWorkers {

// Runs `task(i)` for every i in [0, count) in a child process, at most `workers` (at least 1) at
// once, and hands each child's returned text to `deliver(i, text)` in the order of i, as soon as
// every earlier one is delivered. A child that could not be started, or that died before it
// finished writing, delivers nothing (nullopt).
void Run(int count, int workers, const std::function<std::string(int)>& task,
         const std::function<void(int, const std::optional<std::string>&)>& deliver);

}  // namespace BattleWorkers
