#include "desktop/scenes/AMPirowlogo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "desktop/scenes/AMdef_logo.h"
#include "desktop/scenes/globals.h"

int mainOpen() {
    randomizea();
    myinita();
    return 0;
}

void myinita() {
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glLightfv(GL_LIGHT0, GL_POSITION, lightposa);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightamba);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightdifa);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glColor3f(1, 1, 1);
    glClearColor(0, 0, 0, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_NORMALIZE);
    def_logo();
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

void restretOpen() {
    progressa = 1.0f;
    randomizea();
}

void Animatea() {
    // Each right-hand side in double, stored as float. The old speed counts with -0.95, so
    // below the cap the speed swings about 0.0256 x progress.
    speeda = static_cast<float>(0.05 * progressa - 0.95 * speeda);
    if (progressa > 0 && speeda < 0.0003) speeda = static_cast<float>(0.0003);
    if (speeda > 0.01) speeda = static_cast<float>(0.01);
    progressa = static_cast<float>(static_cast<double>(progressa) - static_cast<double>(speeda));
    if (progressa < 0) {
        progressa = 0;
        speeda = 0;
    }
}

void SetCameraa() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1333, 0.1333, -0.1, 0.1, 0.2, 150);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 1.5, 2, 0, 1.5, 0, 0, 1, 0);
    glTranslatef(0, -8, -45);
    glRotatef(static_cast<float>(-720.0 * progressa), 0, 1, 0);
}

void myReshapeXa(int width, int height) {
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    glLoadIdentity();
    SetCameraa();
}

void displayUnX() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    do_displaya();
}

void do_displaya() {
    SetCameraa();
    draw_logo();
    glFlush();
}
