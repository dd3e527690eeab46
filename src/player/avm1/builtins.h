// Installers of the built-in classes and functions, one per file, and the
// helpers they share.
#pragma once

#include <string>
#include <vector>

#include "player/avm1/vm.h"

namespace sound {
struct FinishedSound;
}

namespace avm1 {

void InstallCoreBuiltins(Vm& vm);     // Object, Function, Boolean, Number, globals, Error
void InstallArrayBuiltins(Vm& vm);    // Array
void InstallStringBuiltins(Vm& vm);   // String
void InstallMathDateBuiltins(Vm& vm); // Math, Date
void InstallClipBuiltins(Vm& vm);     // MovieClip, TextField
void InstallMiscBuiltins(Vm& vm);     // Key, Mouse, Stage, System, SharedObject, Color
void InstallGeomBuiltins(Vm& vm);     // flash.geom: Point, Rectangle, Matrix
void InstallSoundBuiltins(Vm& vm);    // Sound

// Calls onSoundComplete of each Sound object one of whose starts is among
// the finished sounds (once a frame, from the player).
void NotifySoundsFinished(Vm& vm, const std::vector<sound::FinishedSound>& finished);

inline Value Arg(const Args& args, size_t i) { return i < args.size() ? args[i] : Value(); }

// Whether a local path stays inside the movie's folder (no scheme, no
// absolute path, no climbing above the folder).
bool IsSafeLocalPath(const std::string& path, std::string& normalised);

// The array sort of Array.sort and sortOn: flags as Flash defines them.
enum SortFlag { kSortCaseInsensitive = 1, kSortDescending = 2, kSortUniqueSort = 4,
                kSortReturnIndexedArray = 8, kSortNumeric = 16 };

}  // namespace avm1
