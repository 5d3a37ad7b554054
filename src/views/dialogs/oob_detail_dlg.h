// The modal "Order of Battle Detail" dialog of the Order of Battle window,
// and the messages the window and the dialog give when a side's forces
// cannot be changed as asked.
#pragma once

// Lists the unit types the side can field with the side's count of each, and
// adds or deletes one unit of the selected type per press. Result 1 when the
// unit pool was changed, else 0.
int OOB_Dtl_Dlg(int side);

enum oob_message {
    OOB_MSG_AIRCRAFT_IN_USE,  // the window's aircraft box below the aircraft on missions
    OOB_MSG_GROUND_IN_USE,
    OOB_MSG_SHIPS_IN_USE,
    OOB_MSG_NO_BASES,         // the side holds no airbase for new aircraft
    OOB_MSG_NATO_CLASS_FLOOR, // NATO's first-class share at its floor
    OOB_MSG_NO_SHIP_PLACE,    // no ship of the reference side to place a new ship by
    OOB_MSG_AIRCRAFT_TYPE_IN_USE,  // the dialog: every unit of the type is busy
    OOB_MSG_SHIP_TYPE_IN_USE,
    OOB_MSG_GROUND_TYPE_IN_USE,
};

// A beep, then the message in a titled box.
void oob_tell(oob_message which);
