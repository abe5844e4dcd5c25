#pragma once
// Identifiers of the executable's resources.

#define IDI_SUNMERE 130
#define IDR_TRAY_MENU 131
#define IDM_TRAY_EXIT 32772
