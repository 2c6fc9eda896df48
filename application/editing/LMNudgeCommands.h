#pragma once

#include <QPointF>
#include <QString>

#include <array>

// The arrow-key commands that nudge a holder or its picture, with the move in points (y up):
// one point plain, ten with Shift, a tenth with Alt (the platform's word and document moves).
namespace LMNudgeCommands {

struct Nudge {
    const char *command;
    QPointF points;
};

inline constexpr std::array<Nudge, 16> table{{
    {"moveUp:", {0, 1}},
    {"moveDown:", {0, -1}},
    {"moveLeft:", {-1, 0}},
    {"moveRight:", {1, 0}},
    {"moveUpAndModifySelection:", {0, 10}},
    {"moveDownAndModifySelection:", {0, -10}},
    {"moveLeftAndModifySelection:", {-10, 0}},
    {"moveRightAndModifySelection:", {10, 0}},
    {"moveToBeginningOfParagraph:", {0, 0.1}},
    {"moveToEndOfParagraph:", {0, -0.1}},
    {"moveToBeginningOfDocument:", {0, 0.1}},
    {"moveToEndOfDocument:", {0, -0.1}},
    {"moveWordLeft:", {-0.1, 0}},
    {"moveWordRight:", {0.1, 0}},
    {"moveBackward:", {0, 0}},
    {"moveForward:", {0, 0}},
}};

}  // namespace LMNudgeCommands
