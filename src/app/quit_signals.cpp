/*
 * Turns three process signals into one flag that the running program polls. CatchQuitSignals
 * clears the flag and installs the handler, OnQuitSignal raises the flag, and QuitSignalled reads
 * it from ordinary code.
 */
#include "app/quit_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

// A volatile sig_atomic_t is a type that a handler may write while the interrupted code reads it.
volatile std::sig_atomic_t quitSignalled = 0;

void OnQuitSignal(int) { quitSignalled = 1; }

}  // namespace

void CatchQuitSignals() {
  // Cleared before the handlers go in, so a signal that arrives during installation is not wiped
  // out.
  quitSignalled = 0;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets restartable system calls resume after the handler instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGHUP, SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
}

bool QuitSignalled() { return quitSignalled != 0; }

}  // namespace app
