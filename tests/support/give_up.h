#pragma once
// How long a test waits for a condition before it gives up and fails. Every
// wait ends as soon as its condition holds, so this is no estimate of how long
// anything takes: it only turns a condition that never comes into a failure
// instead of a hang, and is far beyond what any machine, however loaded, needs
// for the work the tests wait on.
namespace TestSupport {

constexpr int giveUpMs = 60'000;

} // namespace TestSupport
