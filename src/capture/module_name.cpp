// The name the resident copy registers under, by which the installer's /U
// and VUZ.COM find it. Resident: the module record points at it.
#include "capture/commands.h"
#include "platform/sections.h"

extern "C" {
HandedToOthers constexpr uint8_t ModuleName[4] = {3, 'V', 'U', 'Z'};
}
