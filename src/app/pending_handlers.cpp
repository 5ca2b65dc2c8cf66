// Handlers whose screens are not built yet: Enter on them only redraws the main screen.
// Each subsystem removes its entries here as it defines them.
#include "app/handlers.h"
