#!/usr/bin/env python3
"""Writes sw.js into a built site folder: the service worker that keeps every
file of the build for offline play. The cache name holds the worker's scope
and a hash of the files, so a new build replaces the old copy of the same
scope, an unchanged one keeps it, and another scope's copy is left alone."""
import hashlib
import os
import sys

TEMPLATE = r"""// Written by the build: keeps the game's files for offline play.
// The cache is named by the worker's scope and the build, so two copies of
// the game on one site (two paths) keep their own files, and a new build
// replaces only the older copies of its own scope.
const BUILD = '%(hash)s';
const PREFIX = 'vellora:' + self.registration.scope + ':';
const CACHE = PREFIX + BUILD;
const FILES = %(files)s;

// Fetched past the HTTP cache: a host that lets files be cached for a while
// must not hand the new worker the old build's files.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    // Older copies of this scope, and those of the earlier unscoped names.
    .then((keys) => Promise.all(keys.filter((k) => (k.startsWith(PREFIX) && k !== CACHE) || k.startsWith('vellora-'))
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files come from the cache; everything else (error reports,
// links) goes to the network untouched.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
"""


def main():
    site = sys.argv[1]
    files = []
    for base, _, names in os.walk(site):
        for name in names:
            rel = os.path.relpath(os.path.join(base, name), site).replace(os.sep, '/')
            if rel != 'sw.js':
                files.append(rel)
    files.sort()
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode())
        with open(os.path.join(site, rel), 'rb') as f:
            digest.update(f.read())
    listed = ['./'] + files
    text = TEMPLATE % {'hash': digest.hexdigest()[:16],
                       'files': '[\n  ' + ',\n  '.join("'%s'" % f for f in listed) + '\n]'}
    with open(os.path.join(site, 'sw.js'), 'w') as f:
        f.write(text)


if __name__ == '__main__':
    main()
