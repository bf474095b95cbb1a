/*
 * Registers the row's class, which has no behaviour of its own.
 */
#include "Script/UI/UI_WordReview.h"

REGISTER_BEHAVIOUR(UI_WordReview)
