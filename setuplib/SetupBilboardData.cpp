/*
 * Defines the billboard section names, "0" through "50" and then "Strings", and the constructor
 * points each billboard data object's section list at them.
 */
#include "SetupBilboardData.h"

const char* const gaszBilboardSections[] = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",      "16",   "17",
    "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33",      "34",   "35",
    "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "Strings", nullptr};

VSetupBilboardData::VSetupBilboardData()
{
    m_paszSections = gaszBilboardSections;
}

VSetupBilboardData::~VSetupBilboardData() = default;
