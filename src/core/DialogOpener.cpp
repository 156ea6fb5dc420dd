/*
 * Holds the single DialogOpener, empty until a caller fills it.
 */
#include "core/DialogOpener.h"

DialogOpener& dialogOpener() {
    static DialogOpener opener;
    return opener;
}
