#pragma once

// English texts the module windows show in more than one place, as the user reads them.

// The box of a save the module did not take.
inline constexpr char SaveFailed[] = "Saving to the module failed: the entry was refused, or the module did "
                                     "not answer or did not keep the value.";
