#pragma once
// The solver the recordings are made with: a depth-first search over the moves the rules engine
// itself offers, played through the engine (the same pointer events a recording replays), with a
// table of the positions already seen and a move order that prefers progress to the foundations.
// A position is taken back with the engine's own copy of its game state, the copy it takes
// before every pick-up; the win is the engine's own win test. The search is bounded by a count
// of positions, so that the same sources always find the same line; a wall-clock bound serves
// only as a safety stop that fails the generation.

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/datagen/DgPlayWorld.h"

class RecWriter;

// A move as a player makes it: a press on a card of a pile (index -1: the pile itself, or its
// top card) and a release on a pile, or a click (press and release) on the card.
struct DgMove
{
    int from = -1;
    int index = -1;
    int to = -1;
    int card = -1;   // the pressed card (suit * 16 + rank), -1 for none
    int landed = -1; // where the run lands on the target (its card count before), once played
    bool click = false;
    bool IsClick() const { return click; }
    bool operator==(const DgMove &o) const
    {
        return from == o.from && index == o.index && to == o.to && click == o.click;
    }
    // True when this move takes back the cards the previous one put down, to where they were.
    bool Undoes(const DgMove &previous) const
    {
        return !previous.click && !click && from == previous.to && from != previous.from &&
               index == previous.landed && card == previous.card && to == previous.from;
    }
};

// The pace of a recorded move, in 1/100 s: before the pointer reaches the card, before the
// press, before it reaches the target and before the release.
struct DgPace
{
    uint16_t toCard = 45, press = 15, toTarget = 40, release = 10;
};

// The whole table as a 64-bit print: every pile's cards in order with their faces, and the
// counters a family keeps.
uint64_t DgPositionPrint(GenClass *g);
// The number of cards on the foundations, and of face-down cards on the table.
int DgCardsOnFoundations(GenClass *g);
int DgFaceDownCards(GenClass *g);
// True once the engine has declared the game won.
bool DgIsWon(GenClass *g);

// Plays one move through the engine as a recording replays it, each step's animations run to
// their end (at once, or on the frame clock); with out, the move's events are written too.
// False when a recorded reference would not fit the live game.
bool DgPlayMove(DgPlayWorld &w, const DgMove &m, bool atOnce, RecWriter *out = nullptr,
                const DgPace &pace = {});

struct DgSolverLimits
{
    long maxPositions = 20000; // new positions the search may enter for one deal
    int maxDepth = 400;        // moves in a line
    bool lookahead = false;    // order each position's moves by the value of where they lead
    bool pressEvery = false;   // press every card even where the checks found moves: the moves a
                               // press alone makes (a discard, a card sent off by a click)
    bool clickPiles = false;   // click the top card of every pile and of the stock (or the pile
                               // itself when empty), and drag the stock's own card: the moves of
                               // games played by clicks on cards no player can pick up (a
                               // face-down card turned, the stock's card dealt to the pile clicked);
                               // no card a press leaves lying is dragged then: there the release
                               // alone acts, on the pile it is over, as a click on that pile does
    double safetySeconds = 60; // wall-clock stop: a search still running then fails loudly
    int restarts = 0;          // further searches of the deal after the first, the positions
                               // shared out among them, each in a move order of its own: the
                               // order's values shaken by a fixed pseudo-random amount up to
                               // jitter, so that a search stuck deep in one early choice
                               // tries others (off for the recordings)
    int jitter = 400;
    bool keepAimless = false; // try the moves Aimless would drop too: in games built one card at a
                              // time a card must often go from one build to another like it
                              // (off for the recordings)
};

struct DgSolveResult
{
    bool won = false;
    bool safetyStop = false; // the wall-clock stop was reached (an error, not a result)
    std::vector<DgMove> line;
    std::vector<uint64_t> prints; // the position after each move of the line
    long positions = 0;           // positions entered
    long movesTried = 0;          // moves played through the engine
    double seconds = 0;
};

class DgSolver
{
public:
    explicit DgSolver(DgPlayWorld &world) : w(world), g(world.gen.get()) {}
    ~DgSolver();
    DgSolver(const DgSolver &) = delete;
    DgSolver &operator=(const DgSolver &) = delete;

    // Deals the game from the seed and searches for a won line.
    DgSolveResult Solve(const char *code, unsigned seed, const DgSolverLimits &limits);

    // The moves the engine offers in the live position (saved at depth), best first; none
    // that undoes the previous move.
    std::vector<DgMove> Moves(const DgMove *previous, int depth);

private:
    struct Scored
    {
        DgMove move;
        int score;
    };
    struct Pile
    {
        int set, num;
    };
    std::vector<Pile> Piles();
    void CheckedMoves(std::vector<DgMove> *out);
    void PressedMoves(std::vector<DgMove> *out, std::vector<int> *unlifted = nullptr);
    void ClickedMoves(std::vector<DgMove> *out, int depth);
    void ReleasedClicks(std::vector<DgMove> *out, int depth);
    void Save(int depth);
    void Restore(int depth);
    int Score(const DgMove &m);
    bool Aimless(const DgMove &m);
    int Value();
    std::vector<DgMove> Ordered(std::vector<DgMove> moves, int depth, DgSolveResult *r);
    void Search(const DgSolverLimits &limits, long maxPositions, std::chrono::steady_clock::time_point start,
                DgSolveResult *r);
    int Shake();

    DgPlayWorld &w;
    GenClass *g;
    std::vector<_Gen *> saved; // the position at each depth of the line
    std::unordered_set<uint64_t> seen;
    bool pressEvery = false;
    bool clickPiles = false;
    bool keepAimless = false;
    int jitter = 0;          // the shake of the search running, 0 for none
    uint64_t shakeState = 0; // its pseudo-random sequence
};
