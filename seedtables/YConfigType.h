#ifndef SEEDTABLES_YCONFIGTYPE_H
#define SEEDTABLES_YCONFIGTYPE_H

// Keys of the lower compiler's configuration; values are decimal texts. The
// numbers are shared with the home-automation layer, which copies its own
// configuration map key for key.
enum YConfigType {
    Y_CONFIG_VM_FILE_TYPE = 0,
    Y_CONFIG_VM_FILE_VERSION = 1,
    Y_CONFIG_LOGOUT_LEVEL = 2,
    Y_CONFIG_VM_FILE_VAR = 3,
    Y_CONFIG_VM_FILE_FUN = 4,
    Y_CONFIG_MAX_LOGIC_SEG_BYTES = 5,
    Y_CONFIG_MAX_LOGIC_TRIGGERED = 6,
    Y_CONFIG_LOGIC_NO = 7
};

#endif
