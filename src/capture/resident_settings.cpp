// The resident copy's settings with their start values.
#include "capture/resident_settings.h"

constinit ResidentSettingsRecord ResidentSettings{};
