#pragma once

class AccApi;
class QWidget;

// The hooks of the bench's copy of the program (korvane-accounting-bench,
// built from the program's own main.cpp with ACC_BENCH_PROBE defined; the
// program a user runs has none of them), each switched on by an environment
// variable and otherwise doing nothing:
//
// - ACC_BENCH_STARTUP=1: reports the first paint of the window and the moment
//   the login card is drawn and ready for typing (see accBenchNowNs), then
//   quits.
// - ACC_BENCH_SIGNIN=<login>:<password>: signs in on the login screen as a
//   user would (the texts typed, Enter in the password field), reports the
//   memory once the shell has settled, visits the first ten pages of the
//   shell's navigation, reports the memory again and quits. A sign-in that
//   fails or a page that never settles reports "acc-bench failed <stage>" and
//   quits with status 2. With ACC_BENCH_SIGNIN_ONLY=1 as well it ends right
//   after the memory report at the sign-in, without tearing down (the run
//   scripts/startup-order profiles).
//
// Called once, after the window is shown and the facade is made.
void accInstallBenchProbe(QWidget &window, AccApi &api);
