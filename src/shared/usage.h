// The logger's usage text: its switches and hotkeys. VUZ.COM shows it too.
#pragma once

void ShowUsage();
