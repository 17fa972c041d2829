// The damage finder: the boxes where a frame differs from the one before.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9Damage.h"

#include <algorithm>

namespace d3d9gl
{

bool BoxEmpty(const RECT &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT BoxCut(const RECT &a, const RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

RECT BoxJoin(const RECT &a, const RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

long long BoxArea(const RECT &r)
{
    return BoxEmpty(r) ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

bool BoxesMeet(const RECT &a, const RECT &b)
{
    return !BoxEmpty(BoxCut(a, b));
}

bool FindDamage(const std::vector<Mark> &last, const std::vector<Mark> &now, size_t still_calls,
                unsigned width, unsigned height, std::vector<RECT> *damage, size_t *common)
{
    damage->clear();
    const std::vector<Mark> &A = last, &B = now;
    const auto same = SameCall;
    const int N = static_cast<int>(A.size()), M = static_cast<int>(B.size());
    std::vector<char> keep_a(N, 0), keep_b(M, 0);
    int pre = 0;
    while (pre < N && pre < M && same(A[pre], B[pre]))
        keep_a[pre] = keep_b[pre] = 1, pre++;
    *common = static_cast<size_t>(pre);
    int suf = 0;
    while (suf < N - pre && suf < M - pre && same(A[N - 1 - suf], B[M - 1 - suf]))
        keep_a[N - 1 - suf] = keep_b[M - 1 - suf] = 1, suf++;
    // The calls between: the shortest list of changes that turns the one into the other (each
    // change a call left out or put in), found along the diagonals of the edit graph.
    const int n = N - pre - suf, m = M - pre - suf;
    if (n > 0 && m > 0)
    {
        const int max_d = std::min(n + m, DAMAGE_MAX_CHANGES);
        const int off = max_d + 1;
        std::vector<int> V(2 * max_d + 3, 0);
        std::vector<std::vector<int>> trace;
        int found = -1;
        for (int d = 0; d <= max_d && found < 0; d++)
        {
            trace.push_back(V);
            for (int k = -d; k <= d; k += 2)
            {
                int x = (k == -d || (k != d && V[off + k - 1] < V[off + k + 1])) ? V[off + k + 1]
                                                                                 : V[off + k - 1] + 1;
                int y = x - k;
                while (x < n && y < m && same(A[pre + x], B[pre + y]))
                    x++, y++;
                V[off + k] = x;
                if (x >= n && y >= m)
                {
                    found = d;
                    break;
                }
            }
        }
        if (found < 0)
            return false;
        int x = n, y = m;
        for (int d = found; d > 0; d--)
        {
            const std::vector<int> &P = trace[d];
            const int k = x - y;
            const int prev_k = (k == -d || (k != d && P[off + k - 1] < P[off + k + 1])) ? k + 1 : k - 1;
            const int prev_x = P[off + prev_k], prev_y = prev_x - prev_k;
            while (x > prev_x && y > prev_y)
                x--, y--, keep_a[pre + x] = keep_b[pre + y] = 1;
            x = prev_x, y = prev_y;
        }
        while (x > 0 && y > 0)
            x--, y--, keep_a[pre + x] = keep_b[pre + y] = 1;
    }
    std::vector<RECT> boxes;
    for (int i = 0; i < N; i++)
        if (!keep_a[i] && !BoxEmpty(A[i].box))
            boxes.push_back(A[i].box);
    for (int i = 0; i < M; i++)
        if (!keep_b[i] && !BoxEmpty(B[i].box))
            boxes.push_back(B[i].box);
    // A kept still picture drawn again in the boxes is then this frame's first calls, as many as
    // it held: a call alike in both frames that calls left out or put in before it move across
    // that count is in the one picture and not in the other, and is drawn again in its box too
    // (the calls of the common start are pairs of the same place).
    const int still = static_cast<int>(still_calls);
    for (int ia = pre, ib = pre; still > 0 && (ia < still || ib < still); ia++, ib++)
    {
        while (ia < N && !keep_a[ia])
            ia++;
        while (ib < M && !keep_b[ib])
            ib++;
        if (ia >= N || ib >= M)
            break;
        if ((ia < still) != (ib < still) && !BoxEmpty(B[ib].box))
            boxes.push_back(B[ib].box);
    }
    // Boxes that meet (or nearly) become one, until they are apart; then the pair that grows least
    // is joined until a few are left. Apart, each pixel is drawn within one box only.
    auto join_meeting = [&]()
    {
        for (bool joined = true; joined;)
        {
            joined = false;
            for (size_t i = 0; i < boxes.size() && !joined; i++)
                for (size_t j = i + 1; j < boxes.size() && !joined; j++)
                {
                    const RECT u = BoxJoin(boxes[i], boxes[j]);
                    if (BoxesMeet(boxes[i], boxes[j]) ||
                        BoxArea(u) <= BoxArea(boxes[i]) + BoxArea(boxes[j]) + DAMAGE_JOIN_SLACK)
                    {
                        boxes[i] = u;
                        boxes.erase(boxes.begin() + static_cast<long>(j));
                        joined = true;
                    }
                }
        }
    };
    join_meeting();
    while (boxes.size() > DAMAGE_MAX_BOXES)
    {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < boxes.size(); i++)
            for (size_t j = i + 1; j < boxes.size(); j++)
            {
                const long long grow =
                    BoxArea(BoxJoin(boxes[i], boxes[j])) - BoxArea(boxes[i]) - BoxArea(boxes[j]);
                if (best < 0 || grow < best)
                    best = grow, bi = i, bj = j;
            }
        boxes[bi] = BoxJoin(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<long>(bj));
        join_meeting();
    }
    long long area = 0;
    for (const RECT &b : boxes)
        area += BoxArea(b);
    // Most of the picture changed: drawing it whole costs no more.
    if (area * DAMAGE_WHOLE_SHARE_DEN > static_cast<long long>(width) * height * DAMAGE_WHOLE_SHARE_NUM)
        return false;
    *damage = boxes;
    return true;
}

size_t CallsAlikeAtStart(const std::vector<Mark> &a, const std::vector<Mark> &b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && SameCall(a[i], b[i]))
        i++;
    return i;
}

bool MarksBeginWith(const std::vector<Mark> &marks, const std::vector<Mark> &start)
{
    const size_t n = start.size();
    if (n == 0 || n > marks.size())
        return false;
    for (size_t i = 0; i < n; i++)
        if (!SameCall(marks[i], start[i]))
            return false;
    return true;
}

} // namespace d3d9gl
