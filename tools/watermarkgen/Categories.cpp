/*
 * Pairs each category name with the function for its marks, in one list built on first use and
 * handed out by reference.
 */
#include "Mark.h"

namespace watermarkgen {

const std::vector<Category>& categories() {
    static const std::vector<Category> list = {
        {"Protection", protectionMarks}, {"Business", businessMarks}, {"Love", loveMarks},
        {"Festival", festivalMarks},     {"Icon", iconMarks},         {"Feature", featureMarks},
        {"Digital", digitalMarks},       {"Cute", cuteMarks},         {"Life", lifeMarks},
    };
    return list;
}

} // namespace watermarkgen
