#pragma once
// Gives a World its input configuration: the axes of <assets>/config/input.json, and the log
// as the place where unknown axis names are reported.

namespace rodovia {

class World;

// False (with the error in the World's log) when the file is missing or wrong; the World's
// input then keeps taking any axis name.
bool installInput(World& world);

}  // namespace rodovia
