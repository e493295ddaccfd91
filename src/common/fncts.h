#pragma once
// The module Fncts: flags and shared routines of the program.
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_open.h"
#include "fncts_paths.h"
#include "fncts_sound.h"
#include "fncts_text.h"
#include "fncts_version.h"
#include "fncts_windows.h"
