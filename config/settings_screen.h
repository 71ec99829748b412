// Every setting of the resident copy on one screen, as read from it.
#pragma once

void ShowSettings();
