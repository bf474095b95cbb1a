#!/usr/bin/python3
"""Reference values of the easing curves, for tests/tween_test.cpp.

Written from Robert Penner's published easing equations in their original
form f(t, b, c, d) (time, start, change, duration), in double precision,
independently of the engine's C++ code. spring and punch follow their classic
definitions. Prints a C++ table of the curve at t = 0, 0.25, 0.5, 0.75, 1
(b = 0, c = 1, d = 1) ready to paste into the test.

    /usr/bin/python3 tools/reference/penner_values.py
"""
import math

PI = math.pi


def linear(t, b, c, d):
    return c * t / d + b


def in_quad(t, b, c, d):
    t /= d
    return c * t * t + b


def out_quad(t, b, c, d):
    t /= d
    return -c * t * (t - 2) + b


def in_out_quad(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t * t + b
    t -= 1
    return -c / 2 * (t * (t - 2) - 1) + b


def in_cubic(t, b, c, d):
    t /= d
    return c * t ** 3 + b


def out_cubic(t, b, c, d):
    t = t / d - 1
    return c * (t ** 3 + 1) + b


def in_out_cubic(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t ** 3 + b
    t -= 2
    return c / 2 * (t ** 3 + 2) + b


def in_quart(t, b, c, d):
    t /= d
    return c * t ** 4 + b


def out_quart(t, b, c, d):
    t = t / d - 1
    return -c * (t ** 4 - 1) + b


def in_out_quart(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t ** 4 + b
    t -= 2
    return -c / 2 * (t ** 4 - 2) + b


def in_quint(t, b, c, d):
    t /= d
    return c * t ** 5 + b


def out_quint(t, b, c, d):
    t = t / d - 1
    return c * (t ** 5 + 1) + b


def in_out_quint(t, b, c, d):
    t /= d / 2
    if t < 1:
        return c / 2 * t ** 5 + b
    t -= 2
    return c / 2 * (t ** 5 + 2) + b


def in_sine(t, b, c, d):
    return -c * math.cos(t / d * (PI / 2)) + c + b


def out_sine(t, b, c, d):
    return c * math.sin(t / d * (PI / 2)) + b


def in_out_sine(t, b, c, d):
    return -c / 2 * (math.cos(PI * t / d) - 1) + b


def in_expo(t, b, c, d):
    return b if t == 0 else c * 2 ** (10 * (t / d - 1)) + b


def out_expo(t, b, c, d):
    return b + c if t == d else c * (-(2 ** (-10 * t / d)) + 1) + b


def in_out_expo(t, b, c, d):
    if t == 0:
        return b
    if t == d:
        return b + c
    t /= d / 2
    if t < 1:
        return c / 2 * 2 ** (10 * (t - 1)) + b
    t -= 1
    return c / 2 * (-(2 ** (-10 * t)) + 2) + b


def in_circ(t, b, c, d):
    t /= d
    return -c * (math.sqrt(1 - t * t) - 1) + b


def out_circ(t, b, c, d):
    t = t / d - 1
    return c * math.sqrt(1 - t * t) + b


def in_out_circ(t, b, c, d):
    t /= d / 2
    if t < 1:
        return -c / 2 * (math.sqrt(1 - t * t) - 1) + b
    t -= 2
    return c / 2 * (math.sqrt(1 - t * t) + 1) + b


def out_bounce(t, b, c, d):
    t /= d
    if t < 1 / 2.75:
        return c * (7.5625 * t * t) + b
    if t < 2 / 2.75:
        t -= 1.5 / 2.75
        return c * (7.5625 * t * t + 0.75) + b
    if t < 2.5 / 2.75:
        t -= 2.25 / 2.75
        return c * (7.5625 * t * t + 0.9375) + b
    t -= 2.625 / 2.75
    return c * (7.5625 * t * t + 0.984375) + b


def in_bounce(t, b, c, d):
    return c - out_bounce(d - t, 0, c, d) + b


def in_out_bounce(t, b, c, d):
    if t < d / 2:
        return in_bounce(t * 2, 0, c, d) * 0.5 + b
    return out_bounce(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b


S = 1.70158


def in_back(t, b, c, d, s=S):
    t /= d
    return c * t * t * ((s + 1) * t - s) + b


def out_back(t, b, c, d, s=S):
    t = t / d - 1
    return c * (t * t * ((s + 1) * t + s) + 1) + b


def in_out_back(t, b, c, d, s=S):
    s *= 1.525
    t /= d / 2
    if t < 1:
        return c / 2 * (t * t * ((s + 1) * t - s)) + b
    t -= 2
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b


def in_elastic(t, b, c, d):
    if t == 0:
        return b
    t /= d
    if t == 1:
        return b + c
    p = d * 0.3
    a = c
    s = p / 4
    t -= 1
    return -(a * 2 ** (10 * t) * math.sin((t * d - s) * (2 * PI) / p)) + b


def out_elastic(t, b, c, d):
    if t == 0:
        return b
    t /= d
    if t == 1:
        return b + c
    p = d * 0.3
    a = c
    s = p / 4
    return a * 2 ** (-10 * t) * math.sin((t * d - s) * (2 * PI) / p) + c + b


def in_out_elastic(t, b, c, d):
    if t == 0:
        return b
    t /= d / 2
    if t == 2:
        return b + c
    p = d * (0.3 * 1.5)
    a = c
    s = p / 4
    if t < 1:
        t -= 1
        return -0.5 * (a * 2 ** (10 * t) * math.sin((t * d - s) * (2 * PI) / p)) + b
    t -= 1
    return a * 2 ** (-10 * t) * math.sin((t * d - s) * (2 * PI) / p) * 0.5 + c + b


def spring(t, b, c, d):
    v = min(max(t / d, 0.0), 1.0)
    v = (math.sin(v * PI * (0.2 + 2.5 * v ** 3)) * (1 - v) ** 2.2 + v) * (1 + 1.2 * (1 - v))
    return b + c * v


def punch(t, b, c, d):
    v = t / d
    if v == 0 or v == 1:
        return b
    return b + c * 2 ** (-10 * v) * math.sin(v * 2 * PI / 0.3)


CURVES = [
    ("linear", linear),
    ("easeInQuad", in_quad), ("easeOutQuad", out_quad), ("easeInOutQuad", in_out_quad),
    ("easeInCubic", in_cubic), ("easeOutCubic", out_cubic), ("easeInOutCubic", in_out_cubic),
    ("easeInQuart", in_quart), ("easeOutQuart", out_quart), ("easeInOutQuart", in_out_quart),
    ("easeInQuint", in_quint), ("easeOutQuint", out_quint), ("easeInOutQuint", in_out_quint),
    ("easeInSine", in_sine), ("easeOutSine", out_sine), ("easeInOutSine", in_out_sine),
    ("easeInExpo", in_expo), ("easeOutExpo", out_expo), ("easeInOutExpo", in_out_expo),
    ("easeInCirc", in_circ), ("easeOutCirc", out_circ), ("easeInOutCirc", in_out_circ),
    ("easeInBounce", in_bounce), ("easeOutBounce", out_bounce), ("easeInOutBounce", in_out_bounce),
    ("easeInBack", in_back), ("easeOutBack", out_back), ("easeInOutBack", in_out_back),
    ("easeInElastic", in_elastic), ("easeOutElastic", out_elastic), ("easeInOutElastic", in_out_elastic),
    ("spring", spring),
    ("punch", punch),
]


def clean(v):
    return 0.0 if abs(v) < 1e-12 else v


def main():
    for name, f in CURVES:
        # Round-off below 1e-12 (easeOutBack at 0, punch at 0.75) prints as 0.
        vals = ", ".join("%.9g" % clean(f(t, 0.0, 1.0, 1.0)) for t in (0, 0.25, 0.5, 0.75, 1))
        print('    {"%s", {%s}},' % (name, vals))


if __name__ == "__main__":
    main()
