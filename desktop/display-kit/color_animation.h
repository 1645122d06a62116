#pragma once
// One step of a display's colour animation (the colour-gain and colour-offset values that
// several windows step on their timers). Modes 1 and 2 climb by `step` and wrap from above
// their top to `restart`; modes 3 and 4 go back and forth by `turnStep` between `low` and
// their top, turning at the ends (the direction lives in `up`: 1 rising, 0 falling); other
// modes leave the value alone. `tops` holds the top of modes 1/3 and of modes 2/4.
template <class T>
void stepColorAnimation(T& value, int mode, T step, T turnStep, const T (&tops)[2], T low, T restart,
                        int& up) {
    if (mode == 1 || mode == 2) {
        value += step;
        if (value > tops[mode - 1]) value = restart;
    } else if (mode == 3 || mode == 4) {
        const T top = tops[mode - 3];
        if (up) {
            value += turnStep;
            if (value > top) {
                value = top;
                up = 0;
            }
        } else {
            value -= turnStep;
            if (value < low) {
                value = low;
                up = 1;
            }
        }
    }
}
