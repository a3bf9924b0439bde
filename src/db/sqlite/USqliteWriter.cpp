#include "db/sqlite/USqliteWriter.h"
