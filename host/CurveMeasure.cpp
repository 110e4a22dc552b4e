/*
 * Plays every (input, draw) pair through the plug-in, eight note-on and note-off pairs to a
 * 16-frame block, and folds the returned velocities into the curve's points. MeasureCurve fills a
 * block and processes it. It then hands the block's note-on deltas and the plug-in's received
 * events to MatchAnswers, which pairs each input with at most one answer. AddAnswer updates that
 * point's min, max, sum and count. Points are held by pointer for the length of a block, so Points
 * must not grow once sending starts.
 */
#include "host/CurveMeasure.h"

#include <algorithm>

namespace kandrel::host {

namespace {

// A few notes share a block, each at its own delta frame and followed by its
// note-off at the next frame, so the plug-in never holds a note between them.
constexpr int32_t kNotesPerBlock = 8;
// Each note takes two frames, its on at an even frame and its off at the odd one after, so eight
// notes fill 16 frames.
constexpr int32_t kBlockFrames = 2 * kNotesPerBlock;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;

bool IsNoteOn(const TMidiMessage& Message) {
    // A note-on with velocity 0 means a note-off in MIDI, so it is never counted as an answer.
    return Message.Size == 3 && (Message.Bytes[0] & 0xF0) == kNoteOn && Message.Bytes[2] > 0;
}

void AddAnswer(TCurvePoint& Point, int32_t Velocity) {
    // The first answer sets both bounds; each later one can only widen them.
    Point.Min = Point.Answers == 0 ? Velocity : std::min(Point.Min, Velocity);
    Point.Max = Point.Answers == 0 ? Velocity : std::max(Point.Max, Velocity);
    Point.Sum += Velocity;
    ++Point.Answers;
}

}  // namespace

std::vector<std::optional<int32_t>> MatchAnswers(const std::vector<int32_t>& InputDeltas,
                                                 const std::vector<TMidiMessage>& Received) {
    std::vector<const TMidiMessage*> noteOns;
    for (const TMidiMessage& message : Received)
        if (IsNoteOn(message)) noteOns.push_back(&message);
    std::vector<std::optional<int32_t>> answers(InputDeltas.size());
    const auto inputAt = [&](int32_t Delta) { return std::find(InputDeltas.begin(), InputDeltas.end(), Delta); };
    // Delta matching is used only when every received note-on lies on a frame where an input was
    // sent; a single moved note-on switches the whole block to matching by order.
    const bool keepsDeltas = std::all_of(noteOns.begin(), noteOns.end(), [&](const TMidiMessage* m) {
        return inputAt(m->DeltaFrames) != InputDeltas.end();
    });
    if (keepsDeltas) {
        // A plug-in that adds notes (a chord, a doubling) is judged by the first at each frame.
        for (const TMidiMessage* message : noteOns) {
            std::optional<int32_t>& answer = answers[static_cast<size_t>(inputAt(message->DeltaFrames) -
                                                                         InputDeltas.begin())];
            if (!answer) answer = message->Bytes[2];
        }
    } else {
        // In order matching the i-th note-on answers the i-th input; surplus note-ons are ignored,
        // and inputs past the last note-on get none.
        for (size_t i = 0; i < answers.size() && i < noteOns.size(); ++i) answers[i] = noteOns[i]->Bytes[2];
    }
    return answers;
}

TCurve MeasureCurve(THostedPlugin& Plugin, const TCurveRequest& Request) {
    TCurve curve{Request, {}};
    // Velocity 0 would be a note-off, so the velocity axis runs 1..127 (127 points) while the note
    // axis runs 0..127 (128 points).
    const int32_t first = Request.Axis == TCurveAxis::Velocity ? 1 : 0;
    for (int32_t input = first; input <= 127; ++input) curve.Points.push_back(TCurvePoint{.Input = input});

    // Every (point, draw) pair in turn; a block takes the next few of them.
    const int64_t total = curve.NotesSent();
    std::vector<TMidiMessage> block;
    std::vector<int32_t> deltas;
    std::vector<TCurvePoint*> sent;
    for (int64_t next = 0; next < total;) {
        block.clear();
        deltas.clear();
        sent.clear();
        for (int32_t slot = 0; slot < kNotesPerBlock && next < total; ++slot, ++next) {
            // Pairs are numbered point by point: with Draws 64, pairs 0..63 play the first point
            // and pairs 64..127 the second.
            TCurvePoint& point = curve.Points[static_cast<size_t>(next / Request.Draws)];
            const bool byVelocity = Request.Axis == TCurveAxis::Velocity;
            const auto note = static_cast<uint8_t>(byVelocity ? Request.Note : point.Input);
            const auto velocity = static_cast<uint8_t>(byVelocity ? point.Input : Request.Velocity);
            const int32_t delta = 2 * slot;
            block.push_back(MidiMessage(delta, kNoteOn, note, velocity));
            block.push_back(MidiMessage(delta + 1, kNoteOff, note, 0));
            deltas.push_back(delta);
            sent.push_back(&point);
        }
        Plugin.ProcessEvents(block);
        Plugin.Process(kBlockFrames);
        // Events are taken after every block, so answers from one block never mix with the next.
        const std::vector<std::optional<int32_t>> answers = MatchAnswers(deltas, Plugin.TakeReceivedEvents());
        for (size_t i = 0; i < sent.size(); ++i)
            if (answers[i]) AddAnswer(*sent[i], *answers[i]);
    }
    return curve;
}

}  // namespace kandrel::host
